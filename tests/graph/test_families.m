## extendParentSets: the list twice over, the second time with the new node's bit; 32-bit integer
## lists as words, every other class by value, and the refusals.

%!function r = ref_extend (list, node)
%!  words = double (list(:).');
%!  if (isa (list, "int32"))
%!    words(words < 0) += 2^32;
%!  endif
%!  r = [words, bitor(words, 2^mod (fix (node), 32))];
%!endfunction

%!test
%! r = extendParentSets (uint32 (zeros (1, 0)), 3);
%! assert (class (r), "uint32");
%! assert (size (r), [1 0]);
%! assert (size (extendParentSets ([], 0)), [1 0]);
%! r = extendParentSets (uint32 (0), 0);
%! assert (r, uint32 ([0 1]));
%! r = extendParentSets (r, 1);
%! assert (r, uint32 (0:3));
%! r = extendParentSets (r, 2);
%! assert (r, uint32 (0:7));
%! ## Adding the nodes in turn to the empty set lists every subset in increasing mask order.
%! for node = 3:9
%!   r = extendParentSets (r, node);
%! endfor
%! assert (r, uint32 (0:1023));

%!test
%! ## Doubles and the other classes are read by value.
%! assert (extendParentSets ([0 1], 2), uint32 ([0 1 4 5]));
%! assert (extendParentSets (single ([0 1]), 2), uint32 ([0 1 4 5]));
%! assert (extendParentSets (uint8 ([3 250]), 2), uint32 ([3 250 7 254]));
%! assert (extendParentSets (int16 ([3 9]), 1), uint32 ([3 9 3 11]));
%! assert (extendParentSets (uint64 (4294967295), 0), uint32 ([4294967295 4294967295]));
%! assert (extendParentSets (logical ([1 0]), 1), uint32 ([1 0 3 2]));
%! assert (extendParentSets ([0 2^31], 31), uint32 ([0 2^31 2^31 2^31]));
%! ## int32 lists are taken as their words.
%! assert (extendParentSets (int32 (-1), 3), uint32 ([4294967295 4294967295]));
%! assert (extendParentSets (int32 ([-2147483648 5]), 1), uint32 ([2^31 5 2^31+2 7]));

%!test
%! ## The new node: truncated, only its low five bits count; a set holding it occurs twice.
%! assert (extendParentSets (uint32 (0), 2.7), uint32 ([0 4]));
%! assert (extendParentSets (uint32 (0), 31), uint32 ([0 2^31]));
%! assert (extendParentSets (uint32 (0), 32), uint32 ([0 1]));
%! assert (extendParentSets (uint32 (0), -1), uint32 ([0 2^31]));
%! assert (extendParentSets (uint32 (4), 2), uint32 ([4 4]));
%! assert (extendParentSets (uint32 (0), int8 (3)), uint32 ([0 8]));
%! assert (extendParentSets (uint32 (1), 0, "ignored"), uint32 ([1 1]));

%!test
%! ## Any shape gives a row, in column-major order; random lists against the reference.
%! M = uint32 ([1 2 3; 4 5 6]);
%! assert (extendParentSets (M, 4), uint32 ([1 4 2 5 3 6, bitor([1 4 2 5 3 6], 16)]));
%! rand ("seed", 4);
%! for trial = 1:20
%!   list = uint32 (floor (rand (1, 1 + mod (trial, 7)) * 2^32));
%!   node = floor (rand () * 40);
%!   assert (double (extendParentSets (list, node)), ref_extend (list, node));
%!   assert (double (extendParentSets (double (list), node)), ref_extend (list, node));
%!   as32 = typecast (list, "int32");
%!   assert (double (extendParentSets (as32, node)), ref_extend (as32, node));
%! endfor

%!test
%! u = "extendParentSets: usage: extendParentSets( currentValidFamilies, newNode)";
%! assert_refused (@() extendParentSets (), u);
%! assert_refused (@() extendParentSets (uint32 (1)), u);
%! msg = @(i, v) sprintf (["extendParentSets: currentValidFamilies element %d is %s; ", ...
%!                         "a mask must be a whole number from 0 to 4294967295"], i, v);
%! assert_refused (@() extendParentSets ([0 1.5], 1), msg (2, "1.5"));
%! assert_refused (@() extendParentSets ([-1 0], 1), msg (1, "-1"));
%! assert_refused (@() extendParentSets (2^32, 1), msg (1, "4294967296"));
%! assert_refused (@() extendParentSets ([0 NaN], 1), msg (2, "NaN"));
%! assert_refused (@() extendParentSets (Inf, 1), msg (1, "Inf"));
%! assert_refused (@() extendParentSets (int8 (-3), 1), msg (1, "-3"));
%! assert_refused (@() extendParentSets ("ab", 1),
%!                 "extendParentSets: currentValidFamilies must be a numeric array, not of class char");
%! assert_refused (@() extendParentSets ({1}, 1),
%!                 "extendParentSets: currentValidFamilies must be a numeric array, not of class cell");
%! assert_refused (@() extendParentSets (sparse (1), 1),
%!                 "extendParentSets: currentValidFamilies must be a full (not sparse) numeric array");
%! assert_refused (@() extendParentSets (uint32 (1), []), "extendParentSets: newNode must not be empty");
