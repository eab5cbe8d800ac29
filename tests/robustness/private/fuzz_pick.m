## x = fuzz_pick (c): one element of the cell c, chosen at random.
function x = fuzz_pick (c)
  x = c{randi(numel (c))};
endfunction
