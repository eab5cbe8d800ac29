## [y, arg] = ref_subset_argmax (x, direction)
## The max form of subsetTransform with its masks, for one column x of 2^m rows, by the plain
## sweep over (value, mask) pairs item by item over the whole table: ties go to the smaller mask.
## The reference of the host test and of the fuzzer's check.
function [y, arg] = ref_subset_argmax (x, direction)
  m = log2 (rows (x));
  y = x;
  arg = uint32 (0:rows (x) - 1)';
  [to, from] = deal (2, 1);
  if (strcmp (direction, "supersets"))
    [to, from] = deal (1, 2);
  endif
  for b = 0:m - 1
    ## The sets without item b in row 1 of the middle dimension, the sets with it in row 2.
    yv = reshape (y, 2^b, 2, []);
    av = reshape (arg, 2^b, 2, []);
    t = yv(:, to, :);  f = yv(:, from, :);  at = av(:, to, :);  af = av(:, from, :);
    take = f > t | (f == t & af < at);
    t(take) = f(take);  at(take) = af(take);
    yv(:, to, :) = t;  av(:, to, :) = at;
    y = yv(:);  arg = av(:);
  endfor
endfunction
