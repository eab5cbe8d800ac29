## c = mask_popcount (masks)
## Number of set bits of each 32-bit node mask (the size of each parent set), as doubles of the
## shape of masks.
function c = mask_popcount (masks)
  m = double (masks(:));
  c = zeros (size (m));
  for b = 1:32
    c += mod (m, 2);
    m = floor (m / 2);
  endfor
  c = reshape (c, size (masks));
endfunction
