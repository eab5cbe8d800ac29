## boot_strength: every replicate's graph against learn_dag on the same resample, for the
## side-by-side search and for the methods that run learn_dag itself; the same result for a
## seed on any number of threads; the strengths' invariants; the refusals.

## Records of an 8-node network with strong, mixed effects (arities 2 to 4).
%!function data = sample_eight (N, seed)
%!  rand ("state", seed);
%!  u = rand (N, 8);
%!  a = 1 + (u(:, 1) < 0.4);
%!  b = 1 + (u(:, 2) < 0.15 + 0.7 * (a == 2)) + (u(:, 2) < 0.05);
%!  c = 1 + (u(:, 3) < 0.2 + 0.6 * (b >= 2));
%!  d = 1 + (u(:, 4) < 0.1 + 0.4 * (a == 2) + 0.4 * (c == 2));
%!  e = 1 + (u(:, 5) < 0.5) + (u(:, 5) < 0.2) + (u(:, 5) < 0.1);
%!  f = 1 + (u(:, 6) < 0.05 + 0.6 * (d == 2) + 0.3 * (e >= 3));
%!  g = 1 + (u(:, 7) < 0.3 + 0.5 * (f == 2));
%!  h = 1 + (u(:, 8) < 0.5);
%!  data = [a b c d e f g h];
%!endfunction

## learn_dag on replicate r's resample, with the whole data's arity and the replicate's seed.
%!function [dag, score] = replicate_dag (data, seed, r, args)
%!  [index, learnSeed] = confidence.boot_resample (rows (data), seed, r);
%!  ## As boot_strength does: the seed goes on only to a method that takes one.
%!  k = find (strcmp (args(1:2:end), "method"));
%!  method = "hill-climb";
%!  if (! isempty (k))
%!    method = args{2 * k(end)};
%!  endif
%!  seedArgs = {};
%!  if (any (strcmp ("seed", dagk.method_options ("learn_dag", method))))
%!    seedArgs = {"seed", learnSeed};
%!  endif
%!  [dag, info] = learn_dag (data(index, :), args{:}, "arity", max (data, [], 1), seedArgs{:},
%!                           "verbose", false);
%!  score = info.score;
%!endfunction

## The side-by-side search finds learn_dag's graph, with its score, under every option it takes.
%!test
%! data = sample_eight (400, 1);
%! n = columns (data);
%! black = false (n);  black(1, 2) = true;  black(5, :) = true;
%! white = false (n);  white(8, 1) = true;  white(3, 6) = true;
%! start = false (n);  start(2, 7) = true;  start(4, 8) = true;
%! cases = {{}, {"method", "tabu"}, {"max_parents", 1}, {"max_parents", Inf}, {"score", "bic"}, ...
%!          {"score", "k2", "max_parents", 2}, {"ess", 10}, {"blacklist", black, "whitelist", white}, ...
%!          {"start", start}, {"method", "tabu", "tabu_length", 2, "tabu_steps", 5}, ...
%!          {"method", "tabu", "whitelist", white, "max_parents", 2}};
%! for c = 1:numel (cases)
%!   args = cases{c};
%!   [~, ~, info] = boot_strength (data, "replicates", 4, "seed", c, args{:});
%!   for r = 1:4
%!     [dag, score] = replicate_dag (data, c, r, args);
%!     assert (isequal (info.dags(:, :, r), dag), sprintf ("case %d, replicate %d", c, r));
%!     assert (info.scores(r), score);
%!   endfor
%!   assert (info.families > 0);
%! endfor

## Restarts and the exact method run learn_dag once per replicate, with the replicate's seed.
%!test
%! data = sample_eight (300, 2);
%! for args = {{"restarts", 2, "perturb", 3}, {"method", "exact", "max_parents", 2}}
%!   [s, ~, info] = boot_strength (data, "replicates", 3, "seed", 4, args{1}{:});
%!   for r = 1:3
%!     assert (info.dags(:, :, r), replicate_dag (data, 4, r, args{1}));
%!   endfor
%!   assert (info.families, 0);
%! endfor

## A value that a resample misses does not change the scores: every replicate takes the whole
## data's arity, even in the narrowest integer class and past 255 values.
%!test
%! data = sample_eight (200, 3);
%! data(17, 8) = 3;
%! [s, d] = boot_strength (data, "replicates", 5, "seed", 9);
%! [s2, d2] = boot_strength (int16 (data), "replicates", 5, "seed", 9, "arity", max (data));
%! assert ({s2, d2}, {s, d});
%! wide = data;
%! wide(:, 5) = wide(:, 5) + 4 * mod (0:199, 75)';
%! [~, ~, info] = boot_strength (wide, "replicates", 2, "seed", 9, "max_parents", 1);
%! assert (max (wide(:, 5)) > 255);
%! for r = 1:2
%!   assert (info.dags(:, :, r), replicate_dag (wide, 9, r, {"max_parents", 1}));
%! endfor

## The same seed gives the same strengths on one thread and on every core, replicate r does not
## depend on how many follow it, and the caller's random state is kept.
%!test
%! data = sample_eight (500, 4);
%! saved = getenv ("OMP_NUM_THREADS");
%! rand ("state", 11);
%! before = rand ("state");
%! unwind_protect
%!   setenv ("OMP_NUM_THREADS", "1");
%!   [s1, d1, i1] = boot_strength (data, "replicates", 6, "seed", 3);
%!   setenv ("OMP_NUM_THREADS", "4");
%!   [s4, d4] = boot_strength (data, "replicates", 6, "seed", 3);
%!   setenv ("OMP_NUM_THREADS", "");
%!   [sa, da] = boot_strength (data, "replicates", 6, "seed", 3);
%! unwind_protect_cleanup
%!   setenv ("OMP_NUM_THREADS", saved);
%! end_unwind_protect
%! assert (rand ("state"), before);
%! assert (isequal (s1, s4, sa) && isequal (d1, d4, da));
%! [~, ~, i3] = boot_strength (data, "replicates", 3, "seed", 3);
%! assert (i3.dags, i1.dags(:, :, 1:3));
%! [~, ~, i7] = boot_strength (data, "replicates", 6, "seed", 7);
%! assert (! any (i7.scores == i1.scores));

## The invariants: symmetric strengths in multiples of 1/R, directions that sum to one where an
## edge was found, and the strong edges of the network found in (nearly) every replicate.
%!test
%! data = sample_eight (2000, 5);
%! R = 10;
%! [s, d, info] = boot_strength (data, "replicates", R, "seed", 1);
%! assert (s, s');
%! assert (s * R, round (s * R));
%! assert (all (s(:) >= 0 & s(:) <= 1) && all (diag (s) == 0));
%! some = s > 0;
%! assert (abs (d(some) + d'(some) - 1) <= eps);
%! assert (d(! some), zeros (nnz (! some), 1));
%! assert (d .* s * R, round (d .* s * R), 1e-12);
%! assert (s(1, 2) == 1 && s(2, 3) == 1 && s(6, 7) == 1);
%! assert (all (s(8, :) < 0.5));
%! assert (size (info.scores), [1 R]);

## One variable, one record: nothing to find, nothing refused.
%!test
%! [s, d] = boot_strength ([1; 2; 1], "replicates", 3);
%! assert ({s, d}, {0, 0});
%! [s, d] = boot_strength ([1 2 1], "replicates", 2);
%! assert ({s, d}, {zeros(3), zeros(3)});

%!test
%! assert_refused (@() boot_strength ([1 2; 2 1], "replicates", -1),
%!                 "boot_strength: replicates must be a whole number of at least 1, not -1");
%! assert_refused (@() boot_strength ([1 2; 2 1], "replicates", [2 3]),
%!                 "boot_strength: replicates must be a whole number of at least 1, not a double of size 1x2");
%! assert_refused (@() boot_strength ([1 2; 2 1], "replicates", Inf),
%!                 "boot_strength: replicates must be a whole number of at least 1, not Inf");
%! assert_refused (@() boot_strength ([1 2; 2 1], "seed", 1.5),
%!                 "boot_strength: seed must be a finite whole number, not 1.5");
%! assert_refused (@() boot_strength ([1 2; 2 1], "verbose", "yes"),
%!                 "boot_strength: verbose must be true or false (1 or 0), not \"yes\"");
%! assert_refused (@() boot_strength ([1 2; 2 1], "replicates"),
%!                 "boot_strength: options come in name, value pairs", "part");
%! assert_refused (@() boot_strength ([1 2; 2 1], "replicates", 1, "nonsense", 2),
%!                 ["boot_strength: option \"nonsense\" does not exist; the options are: ", ...
%!                  "replicates, seed, verbose, parallel, arity, method, score, ess, max_parents, ", ...
%!                  "blacklist, whitelist, candidates, start, restarts, perturb, tabu_length, ", ...
%!                  "tabu_steps, solver, time_limit"]);
%! assert_refused (@() boot_strength ([1 2; 2 1], "replicates", 1, "method", "exact", "restarts", 2),
%!                 ["boot_strength: option \"restarts\" is not used by the \"exact\" method; ", ...
%!                  "its options are: replicates, seed, verbose, parallel, arity, method, score, ess, ", ...
%!                  "max_parents, blacklist, whitelist, candidates, solver, time_limit"]);
%! assert_refused (@() boot_strength ([1 2; 2 1], "replicates", 1, "candidates", [1 NaN; 0 0]),
%!                 "boot_strength: candidates must be a 2 x 2 logical matrix", "part");
%! assert_refused (@() boot_strength ([1 2; 2 1], "method", "exact", "replicates", 1, "whitelist", true (2)),
%!                 "boot_strength: the whitelist requires the edge 1 -> 1, a loop on one node");
%! try
%!   boot_strength ([1 2; 2 1], "replicates", 0);
%! catch err
%!   assert (err.identifier, "dagkernels:boot_strength:option_value");
%! end_try_catch
%!error <boot_strength: 1000000 replicates of 50 x 50 graphs need 2.5 GB> boot_strength (ones (2, 50), "replicates", 1e6)

## Progress: the last line always with verbose true, nothing with false or on a short run.
%!test
%! data = sample_eight (100, 6);
%! out = evalc ('boot_strength (data, "replicates", 2, "verbose", true);');
%! assert (! isempty (regexp (out, "boot_strength: 2 of 2 replicates learnt \\([0-9.]+ s\\)")), out);
%! out = evalc ('boot_strength (data, "replicates", 2, "restarts", 1, "verbose", true);');
%! assert (! isempty (strfind (out, "2 of 2 replicates learnt")), out);
%! assert (evalc ('boot_strength (data, "replicates", 2, "verbose", false);'), "");
%! assert (evalc ('boot_strength (data, "replicates", 2);'), "");
