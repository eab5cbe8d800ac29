## r = threaded_results ()
## The results of every threaded plug-in at sizes where each shares its work out over several
## threads, from fixed seeds: the fixture of test_thread_policy.m, run by its child processes.
function r = threaded_results ()
  randn ("seed", 31);  rand ("seed", 31);
  alpha = randn (2^18, 18);
  r.left = forwardOrderSums (alpha);
  r.right = backwardOrderSums (alpha);
  r.combined = combineOrderSums (3, r.left, r.right);
  r.pairs = pairLogSum (10 * randn (3e5, 1), 10 * randn (3e5, 1));
  r.gamma = logGammaFn (100 * rand (3e5, 1));
  r.gammaD = logGammaFn (50 * rand (2e4, 1) + 5, 40);
  r.tally = valueTally (floor (rand (2e6, 1) * 20) + 1);
  r.index = tupleToLinear ([3 4 5], ceil (rand (3e5, 3) .* [3 4 5]));
  ## Few distinct values, so that the masks are mostly decided by the tie rule.
  [r.best, r.bestArg] = subsetTransform (floor (4 * rand (2^18, 1)), "max", "subsets");
endfunction
