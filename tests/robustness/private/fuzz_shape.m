## sz = fuzz_shape (): a small array shape, often empty in one dimension or 3-D.
function sz = fuzz_shape ()
  m = randi (4);
  n = randi (5);
  sz = fuzz_pick ({[0 0], [0 n], [n 0], [1 1], [1 n], [n 1], [m n], [m n randi([2 3])], [1 1 0]});
endfunction
