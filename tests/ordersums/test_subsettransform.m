## subsetTransform's max form with the argmax, at table sizes that span several of the kernel's
## blocks (from 2^16 rows): every mask names a set the entry reaches and whose value it holds,
## ties go to the smallest mask, and a second call gives the same masks (against
## tests/refs/ref_subset_argmax.m).

%!test
%! ## All equal: every entry's best set is the smallest one it reaches, the empty set for
%! ## subsets, the set itself for supersets.
%! for m = [16 18 22]
%!   [y, a] = subsetTransform (zeros (2^m, 1), "max", "subsets");
%!   assert (nnz (a), 0, sprintf ("2^%d rows, subsets", m));
%!   assert (y, zeros (2^m, 1));
%!   [~, a] = subsetTransform (zeros (2^m, 1), "max", "supersets");
%!   assert (isequal (a, uint32 (0:2^m - 1)'), sprintf ("2^%d rows, supersets", m));
%! endfor

%!test
%! ## Few distinct values, so that most entries are decided by the tie rule; two columns, so that
%! ## the second column's masks are also checked.
%! rand ("seed", 16);
%! for m = [16 17 20]
%!   x = floor (4 * rand (2^m, 2));
%!   for direction = {"subsets", "supersets"}
%!     [y, a] = subsetTransform (x, "max", direction{1});
%!     what = sprintf ("2^%d rows, %s", m, direction{1});
%!     for c = 1:2
%!       [wy, wa] = ref_subset_argmax (x(:, c), direction{1});
%!       assert (isequal (a(:, c), wa), [what ": masks"]);
%!       assert (isequal (y(:, c), wy), [what ": maxima"]);
%!       assert (isequal (x(double (a(:, c)) + 1, c), y(:, c)), [what ": x(arg + 1) == y"]);
%!     endfor
%!     [~, again] = subsetTransform (x, "max", direction{1});
%!     assert (isequal (again, a), [what ": a second call"]);
%!   endfor
%! endfor
