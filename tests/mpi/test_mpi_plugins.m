## The MPI plug-ins in one process started without a launcher: rank 0 of 1, every collective the
## identity, each class and shape kept; the refusals; and the package's "parallel", "mpi" option
## refused, saying what to install, where the build holds no MPI.

%!test
%! [rank, count, built] = mpiInfo ();
%! assert ([rank, count], [0, 1]);
%! assert (islogical (built));
%! mpiBarrier ();
%! cases = {[], 7, [1 2; 3 4], zeros(2, 0, 3), single([1.5 -2]), int8([-100 100]), uint64(2^60), ...
%!          true(2, 3), "text", reshape(1:24, 2, 3, 4)};
%! for c = cases
%!   x = c{1};
%!   assert (mpiBroadcast (x), x);
%!   assert (mpiBroadcast (x, 0), x);
%!   assert (mpiGather (x), {x});
%!   if (! ischar (x))
%!     s = mpiSum (x);
%!     if (islogical (x))
%!       assert (s, double (x));
%!     else
%!       assert (s, x);
%!       assert (class (s), class (x));
%!     endif
%!   endif
%! endfor
%! before = mpiShards ();
%! assert (mpiShards (true), before);
%! assert (mpiShards (before), true);
%! assert (mpiShards (), before);

## In one process sharded records are all the records: the scores and tests equal the plain
## ones, for every score and statistic, any arity and set.
%!test
%! data = random_records (700, [2 3 4 2 3], 3);
%! child = [1; 2; 3; 5; 4]; parents = [0 0 0; 1 0 0; 2 1 0; 1 2 3; 5 3 0];
%! x = [1; 2; 1]; y = [2; 4; 5]; given = [0 0; 1 3; 3 4];
%! before = mpiShards (false);
%! unwind_protect
%!   for score = {"bdeu", "k2", "bic"}
%!     want = familyScores (data, [2 3 4 2 3], child, parents, score{1}, 2);
%!     mpiShards (true);
%!     got = familyScores (data, [2 3 4 2 3], child, parents, score{1}, 2);
%!     mpiShards (false);
%!     assert (got, want);
%!   endfor
%!   for test = {"g2", "x2"}
%!     [p, s, d] = ciTests (data, [2 3 4 2 3], x, y, given, test{1});
%!     mpiShards (true);
%!     [p2, s2, d2] = ciTests (data, [2 3 4 2 3], x, y, given, test{1});
%!     mpiShards (false);
%!     assert ([p2 s2 d2], [p s d]);
%!   endfor
%!   mpiShards (true);
%!   fail ("familyScores (ones (10, 12), 8 * ones (1, 12), 1, 2:9, 'bdeu', 1)",
%!         "family 1 has 134217728 cells; with sharded records a table has at most 2\\^22 cells");
%! unwind_protect_cleanup
%!   mpiShards (before);
%! end_unwind_protect

%!error <root must be a rank, 0 to 0, not 1> mpiBroadcast (1, 1)
%!error <x must be a numeric, logical or character array, not of class cell> mpiGather ({1})
%!error <x must be real, not complex> mpiSum ([1i 2])
%!error <x must be a numeric, logical or character array, not of class char> mpiSum ("ab")
%!error <x must be full, not sparse> mpiBroadcast (sparse (1))
%!error <on must be true or false> mpiShards ("yes")

## In one process the status step says what this process passed; text that is not a row is
## refused (after the step, which it joins as failed).
%!test
%! [first, failures, message] = mpiStatus ("");
%! assert ({first, failures, message}, {-1, 0, ""});
%! assert (mpiStatus (), -1);
%! [first, failures, message] = mpiStatus ("it broke: 100%");
%! assert ({first, failures, message}, {0, 1, "it broke: 100%"});
%! [~, ~, message] = mpiStatus (repmat ("x", 1, 5000));
%! assert (numel (message), 4000);
%!error <failure must be a row of text> mpiStatus (["ab"; "cd"])
%!error <failure must be a row of text> mpiStatus (3)
%!test
%! try
%!   mpiBroadcast (sparse (1));
%! catch err
%!   assert (err.identifier, "dagkernels:mpiBroadcast:sparse");
%! end_try_catch

## "parallel" takes "none" or "mpi"; "none" is the plain run; without MPI in the build, "mpi" is
## refused by every function that takes it, with what to install.
%!error <boot_strength: parallel must be "none" or "mpi", not "threads"> boot_strength ([1 2; 2 1], "parallel", "threads")
%!error <option "parallel" is not used by the "exact" method> edge_posteriors ([1 2; 2 1], "method", "exact", "parallel", "mpi")
%!test
%! data = random_records (200, [2 2 3], 1);
%! assert (learn_dag (data, "parallel", "none"), learn_dag (data));
%! fake = tempname ();
%! mkdir (fake);
%! fid = fopen (fullfile (fake, "mpiInfo.m"), "w");
%! fputs (fid, "function [r, c, b] = mpiInfo ()\n  r = 0; c = 1; b = false;\nendfunction\n");
%! fclose (fid);
%! addpath (fake);
%! unwind_protect
%!   calls = {@() boot_strength(data, "parallel", "mpi"), @() cv_loglik(data, "parallel", "mpi"), ...
%!            @() learn_dag(data, "parallel", "mpi"), @() score_dag(false (3), data, "parallel", "mpi"), ...
%!            @() learn_pc(data, "parallel", "mpi"), @() edge_posteriors(data, "parallel", "mpi", "iterations", 100)};
%!   names = {"boot_strength", "cv_loglik", "learn_dag", "score_dag", "learn_pc", "edge_posteriors"};
%!   for k = 1:numel (calls)
%!     try
%!       calls{k} ();
%!       error ("%s took \"parallel\", \"mpi\" without MPI", names{k});
%!     catch err
%!       assert (err.identifier, ["dagkernels:" names{k} ":no_mpi"]);
%!       assert (! isempty (strfind (err.message, "apt-get install openmpi-bin libopenmpi-dev")));
%!     end_try_catch
%!   endfor
%! unwind_protect_cleanup
%!   rmpath (fake);
%!   confirm_recursive_rmdir (false, "local");
%!   rmdir (fake, "s");
%! end_unwind_protect
