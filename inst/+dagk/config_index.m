## c = dagk.config_index (states, rp)
## The column of a table that rows of parent states pick: states is m x k (state numbers
## 1..rp(p) of parent p in column p), c is m x 1 in 1..prod (rp), the first parent changing
## fastest, as the tables of a network are laid out ([r, rp(1), rp(2), ...] reshaped to r x q).
## No parents (k = 0) gives column 1.
function c = config_index (states, rp)
  if (isempty (rp))
    c = ones (rows (states), 1);
  else
    c = 1 + (double (states) - 1) * cumprod ([1, rp(1:end-1)])';
  endif
endfunction

%!assert (dagk.config_index ([1 1; 2 1; 1 2; 2 3], [2 3]), [1; 2; 3; 6])
%!assert (dagk.config_index (zeros (3, 0), []), [1; 1; 1])
