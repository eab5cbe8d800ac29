## x = fuzz_numbers (sz): a double array of that shape holding small whole numbers, fractions
## and boundary values.
function x = fuzz_numbers (sz)
  x = randi ([-1 5], sz);
  k = rand (sz) < 0.25;
  for i = find (k(:))'
    x(i) = fuzz_special ();
  endfor
endfunction
