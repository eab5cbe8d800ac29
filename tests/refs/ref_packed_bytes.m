## bytes = ref_packed_bytes (A, align)
## The off-diagonal entries of the 0/1 matrix A (column by column, the diagonal left out), packed
## eight to a byte with the first entry in the top bit, by logical indexing and a product with
## powers of two. align "left" pads a partial last byte below its entries (the text), "right"
## above them (the fingerprint).
function bytes = ref_packed_bytes (A, align)
  n = rows (A);
  bits = double (A(! eye (n)) != 0)(:).';
  L = ceil (numel (bits) / 8);
  pad = 8 * L - numel (bits);
  if (L == 0)
    bytes = zeros (1, 0);
    return;
  elseif (strcmp (align, "left"))
    bits = [bits, zeros(1, pad)];
  else
    full = 8 * (L - 1);
    bits = [bits(1:full), zeros(1, pad), bits(full+1:end)];
  endif
  bytes = (2 .^ (7:-1:0)) * reshape (bits, 8, L);
endfunction
