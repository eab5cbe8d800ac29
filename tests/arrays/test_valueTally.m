## valueTally: counts against accumarray, the bin count, and refusals.

%!test
%! rand ("seed", 5);
%! for trial = 1:30
%!   x = 1 + floor (40 * rand (1 + floor (100 * rand ()), 1 + mod (trial, 3)));
%!   x = x + 0.9 * rand (size (x));     # fractions truncate toward zero
%!   ref = accumarray (fix (x(:)), 1)';
%!   assert (valueTally (x), ref);
%!   assert (valueTally (x, 45), [ref, zeros(1, 45 - numel (ref))]);
%! endfor
%! ## Long enough to be counted by several threads.
%! x = randi (100, 1, 3e6);
%! assert (valueTally (x), accumarray (x(:), 1)');

%!assert (valueTally ([3 1 2]), [1 1 1])
%!assert (valueTally ([2.5 2.7]), [0 2])
%!assert (valueTally ([2; 2]), [0 2])
%!assert (valueTally ([1 2], 5), [1 1 0 0 0])
%!assert (valueTally ([], 4), [0 0 0 0])
%!assert (valueTally (ones (2, 2, 2)), 8)
%!assert (valueTally ([1 3 2], [3.9 1]), [1 1 1])
%!assert (valueTally (int8 ([1 1 3])), [2 0 1])

%!test
%! ## Without bins from the data or with no bins at all: an empty row.
%! assert (size (valueTally ([])), [1 0]);
%! assert (size (valueTally (zeros (0, 3))), [1 0]);
%! assert (size (valueTally ([], -3)), [1 0]);
%! assert (size (valueTally ([], NaN)), [1 0]);
%! assert (size (valueTally ([], 0)), [1 0]);

%!error <Usage: h = valueTally\(x, n\)> valueTally ()
%!error <Usage: h = valueTally\(x, n\)> valueTally (1, 2, 3)
%!error <Cannot handle sparse matrices\.  Sorry\.> valueTally (sparse ([1 2]))
%!error <value out of bounds> valueTally ([1 1 5], 3)
%!error <value out of bounds> valueTally ([0 1])
%!error <value out of bounds> valueTally ([0.5 1])
%!error <value out of bounds> valueTally ([-2 1])
%!error <value out of bounds> valueTally ([1 NaN 2])
%!error <value out of bounds> valueTally ([1 3e9])
%!error <value out of bounds> valueTally ([1 2], -1)
%!error <value out of bounds> valueTally ([1 2], NaN)
%!error <n must not be empty> valueTally ([1 2], [])
%!error <x must be a numeric array, not of class char> valueTally ("ab")
%!assert (valueTally (single ([2 2]), uint8 (3)), [0 2 0])
%!error <n is 2147483647; at most 134217728 bins are supported> valueTally ([], 2^31 - 1)
%!error <the largest value is 200000000; at most 134217728 bins> valueTally ([1 2e8])
%!assert (size (valueTally ([], 1e12)), [1 0])
