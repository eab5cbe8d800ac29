## h = ref_one_at_a_time (bytes)
## The one-at-a-time hash of a byte string in exact double arithmetic reduced modulo 2^32 at every
## step: per byte h = (h + y) * 1025, h = h xor (h div 64); at the end h = h * 9,
## h = h xor (h div 2048), h = h * 32769.
function h = ref_one_at_a_time (bytes)
  m = 2^32;
  h = 0;
  for y = double (bytes(:).')
    h = mod ((h + y) * 1025, m);
    h = bitxor (h, floor (h / 64));
  endfor
  h = mod (h * 9, m);
  h = bitxor (h, floor (h / 2048));
  h = mod (h * 32769, m);
endfunction
