## tupleToLinear: the three rules against sub2ind, each rule's out-of-range formula, refusals.

%!function idx = ref_index (sizes, subs)
%!  c = num2cell (subs, 1);
%!  idx = sub2ind ([sizes(:)' 1], c{:});
%!endfunction

%!test
%! ## Random tables under each rule, subscripts in range: every rule agrees with sub2ind.
%! rand ("seed", 3);
%! for trial = 1:60
%!   n = 1 + mod (trial, 7);
%!   switch mod (trial, 3)
%!     case 0, sizes = 1 + floor (5 * rand (1, n));          # usually the general rule
%!     case 1, sizes = 2 * ones (1, n);                      # all twos
%!     case 2, sizes = 1 + (rand (1, n) > 0.5); sizes(1) = 1; # ones and twos
%!   endswitch
%!   r = 1 + floor (50 * rand ());
%!   subs = 1 + floor (rand (r, n) .* sizes);
%!   assert (tupleToLinear (sizes, subs), ref_index (sizes, subs)(:));
%! endfor

%!test
%! ## Cases with a known answer: [sizes; row; index].
%! cases = {[2 2 2], [2 1 2], 6;   # all twos: 1 + 1 + 4
%!          [2 1 2], [2 1 2], 4;   # ones and twos: weights 1, 2, 2
%!          [3 4],   [2 3],   8;   # general: 1 + 1 + 2*3
%!          [1 3],   [1 3],   3;   # a 3 after a 1 still selects the general rule: 1 + 2*1
%!          [3 1],   [3 1],   3;
%!          [2 2],   [3 1],   3;   # all twos: (3 - 1) * 1 steps past the end
%!          [2 1],   [3 1],   2;   # ones and twos: any subscript but 1 counts as 2
%!          [2 1],   [0 1],   2;
%!          [2 2],   [0 1],   0;   # all twos and general: 0 is a step back
%!          [3 4],   [0 1],   0;
%!          [3 4],   [4 5],   16;
%!          [3 4],   [2.9 1], 2;   # truncation toward zero
%!          [0 -4],  [2 2],   4};  # sizes of at most 2 that are not 1 keep the all-twos rule
%! for k = 1:rows (cases)
%!   assert ([k, tupleToLinear(cases{k, 1}, cases{k, 2})], [k, cases{k, 3}]);   # k names the case
%! endfor

%!test
%! assert (size (tupleToLinear ([2 3], zeros (0, 2))), [0 0]);
%! assert (size (tupleToLinear ([], [])), [0 0]);
%! assert (tupleToLinear ([], [4 5; 6 7; 8 9]), 1);
%! assert (tupleToLinear ([3 4 5], ones (4, 3)), ones (4, 1));
%! ## Extra columns are ignored.
%! assert (tupleToLinear ([3 4], [2 3 99 -7]), 8);
%! ## Other classes are read by value.
%! assert (tupleToLinear (int8 ([3 4]), int32 ([2 3; 1 1])), [8; 1]);
%! assert (tupleToLinear (single ([2 2]), logical ([1 1])), 1);

%!test
%! ## Far out-of-range subscripts follow the formula without 32-bit overflow.
%! assert (tupleToLinear ([40000 50000], [1 2e9]), 1 + (2e9 - 1) * 40000);
%! ## A table just within 32 bits.
%! assert (tupleToLinear ([65536 32767], [65536 32767]), 65536 * 32767);
%! assert (tupleToLinear (2 * ones (1, 30), 2 * ones (1, 30)), 2^30);

%!error <Usage: index = tupleToLinear\(sizes, subscripts\)> tupleToLinear ([2 2])
%!error <subscripts has 1 columns; sizes has 2 elements, one per column> tupleToLinear ([2 3], [1; 2])
%!error <subscript NaN in row 2, column 1 does not truncate to a 32-bit integer> tupleToLinear ([3 3], [1 1; NaN 1])
%!error <subscript Inf in row 1, column 2> tupleToLinear ([3 3], [1 Inf])
%!error <the product of sizes\(1..2\) exceeds 2147483647 cells> tupleToLinear ([65536 32768], [1 1])
%!error <sizes has 31 elements of at most 2; a table of 2\^31 cells> tupleToLinear (2 * ones (1, 31), ones (1, 31))
%!error <sizes\(2\) is below 1> tupleToLinear ([1 0 2], [1 1 1])
%!error <subscripts must be a full \(not sparse\) numeric array> tupleToLinear ([2 2], sparse ([1 1]))
%!error <sizes must be a numeric array, not of class cell> tupleToLinear ({2}, [1 1])
