## Out of memory in the middle of a count-tree build, made deterministic by the test-only build of
## growCountTree (faultyGrowCountTree, in the build's fixtures folder): once a build has taken K
## blocks the next one fails. Whatever the failure, the pool ends empty, its old handle is stale,
## the other pools keep their trees, the call ends with the plug-in's own message, and the next
## build into the pool works.

%!shared fx, d, a
%! fx = fullfile (fileparts (getenv ("DAGK_MEX_DIR")), "fixtures");
%! addpath (fx);
%! ## 256 records of 8 binary columns: every pattern once, a tree of many blocks.
%! d = 1 + mod (floor ((0:255)' ./ 2 .^ (0:7)), 2);
%! a = 2 * ones (1, 8);

%!test
%! unsetenv ("DAGK_FAIL_AFTER_BLOCKS");
%! unsetenv ("DAGK_FAIL_MODE");
%! other = faultyGrowCountTree ([1; 2; 2], 2, 1);
%! heldOther = faultyGrowCountTree ("blocks");
%! h = faultyGrowCountTree (d, a, 2);
%! full = faultyGrowCountTree ("blocks") - heldOther;
%! assert (full > 4);
%! ref = queryCountTree (h, [1 5 8], [2 2 2]);
%! assert (ref, 32 * ones (2, 2, 2));
%! ## mode, the message, the console line
%! block = "the host could not supply a block for node pool 2; the pool is left empty";
%! cases = {"null",  block, "Failed to allocate memory\n"
%!          "throw", "the host ran out of memory during the build; node pool 2 is left empty", ""
%!          "print", block, ""};
%! for c = 1:rows (cases)
%!   for k = [0 1 full - 1]
%!     setenv ("DAGK_FAIL_MODE", cases{c, 1});
%!     setenv ("DAGK_FAIL_AFTER_BLOCKS", num2str (k));
%!     msg = "";
%!     out = evalc ("try, faultyGrowCountTree (d, a, 2); catch e, msg = e.message; end_try_catch");
%!     unsetenv ("DAGK_FAIL_AFTER_BLOCKS");
%!     what = sprintf ("mode %s, %d blocks", cases{c, 1}, k);
%!     assert (strcmp (msg, ["faultyGrowCountTree: " cases{c, 2}]), "%s: %s", what, msg);
%!     line = sprintf (cases{c, 3});
%!     assert (strcmp (out, line) || isempty ([out line]), "%s: console [%s]", what, out);
%!     assert (faultyGrowCountTree ("blocks") == heldOther, "%s: blocks held", what);
%!     fail ("queryCountTree (h, 1, 2)", "is stale");
%!     assert (queryCountTree (other, 1, 2), [1; 2]);
%!     h = faultyGrowCountTree (d, a, 2);
%!     assert (isequal (queryCountTree (h, [1 5 8], [2 2 2]), ref), "%s: rebuilt tree", what);
%!     assert (faultyGrowCountTree ("blocks") - heldOther == full, "%s: blocks rebuilt", what);
%!   endfor
%! endfor

%!test
%! ## the limit counts the blocks of one build: a build that needs fewer is untouched
%! setenv ("DAGK_FAIL_AFTER_BLOCKS", "2");
%! unwind_protect
%!   h = faultyGrowCountTree ([1 2; 2 1], [2 2], 3);
%!   h = faultyGrowCountTree ([1 2; 2 1], [2 2], 3);
%!   assert (queryCountTree (h, [1 2], [2 2]), [0 1; 1 0]);
%! unwind_protect_cleanup
%!   unsetenv ("DAGK_FAIL_AFTER_BLOCKS");
%! end_unwind_protect
