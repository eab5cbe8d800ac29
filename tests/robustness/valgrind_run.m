## valgrind_run (logdir)
## The representative run that tools/valgrind-check watches under memcheck: every plug-in on
## well-formed input, the fuzzer's corpus (mostly refused input) and a few generated batches,
## with the count-tree pools built, rebuilt, unloaded and built again. Logs go to logdir.
function valgrind_run (logdir)
  h = growCountTree ([1 1 1; 1 2 1; 2 2 2], [2 2 2], 0);
  assert (queryCountTree (h, [1 2], [2 2]), [1 1; 0 1]);
  printCountTree (h);
  for p = 0:4
    growCountTree (randi (3, 200, 6), 3 * ones (1, 6), p);
  endfor
  clear growCountTree
  h = growCountTree (randi (2, 50, 4), [2 2 2 2], 1);
  queryCountTree (h, [1 3 4], [2 2 2]);
  assert (treeSlotCount (), 5);
  pairLogSum ([1 2; 3 4], [0 -Inf; Inf NaN]);
  vectorLogSum ([1 2 3 -Inf]);
  alpha = randn (2^6, 6);
  left = forwardOrderSums (alpha);
  right = backwardOrderSums (alpha);
  combineOrderSums (2, left, right);
  g = triu (rand (9) < 0.4, 1) * 1;
  assert (textToGraph (graphToText (g), 9), g);
  [f, bytes] = graphFingerprint (g);
  loopIfAdded (g, 9, 1);
  loopIfFlipped (g, 1, 9);
  extendParentSets (extendParentSets (uint32 (0), 0), 1);
  logGammaFn ([0.5 1 4 13 1e-20]);
  logGammaFn (5, 3);
  tupleToLinear ([3 4 2], [1 1 1; 3 4 2]);
  valueTally ([3 1 2 2]);
  valueTally ([1 2], 5);
  ev = cell (1, 7);
  ev{7} = 2;
  evidenceSlice (struct ("CPT", sparse ((1:6)'), "sizes", [2 3]), [4 7], ev);
  [j, lp] = eliminateVariables ({[0.2; 0.8], [0.9 0.3; 0.1 0.7], [0.5 0.4; 0.5 0.6]}, ...
                                [0 1 1; 0 0 0; 0 0 0], [NaN 1 2], 1);
  data = randi (3, 300, 5);
  familyScores (data, [3 3 3 3 3], [1; 2; 5], [0 0; 1 3; 2 4], "bdeu", 1);
  familyScores (data, [3 3 3 3 3], 4, [1 2], "bic");
  [p, stat, df] = ciTests (data, [3 3 3 3 3], [1; 2; 5], [2; 3; 1], [0 0; 1 4; 2 4], "g2");
  ciTests (data, [3 3 3 3 3], [1; 2], [5; 4], [], "x2");
  [rank, count] = mpiInfo ();
  mpiBarrier ();
  mpiBroadcast ([1 2 3]);
  mpiGather (int8 ([1 2]));
  mpiSum (true (2));
  mpiStatus ("");
  before = mpiShards (true);
  familyScores (data, [3 3 3 3 3], [1; 2; 5], [0 0; 1 3; 2 4], "bdeu", 1);
  ciTests (data, [3 3 3 3 3], [1; 2; 5], [2; 3; 1], [0 0; 1 4; 2 4], "g2");
  mpiShards (before);
  [y, arg] = subsetTransform (randn (2^5, 1), "max", "subsets");
  subsetTransform (randn (2^5, 1), "sum", "supersets");
  child = [1 2 2 3 3 3];
  parents = [0 0 1 0 1 3];
  weights = randn (1, 6);
  [post, logZ, famPost] = orderPosteriors (3, child, parents, weights);
  [chosen, score] = bestDag (3, child, parents, weights);
  [chosen, score, bound, stats] = orderSearch (3, child, [0 0; 0 0; 1 0; 0 0; 1 0; 1 2], weights, 10);
  [post, ~, ~, rhat, ~, ~, ~, dags] = orderMcmc (! eye (3), child, [0 0; 0 0; 1 0; 0 0; 1 0; 1 2], weights, 2, 500, 100, 1, 1, 3);
  here = fileparts (mfilename ("fullpath"));
  fuzz_corpus (fullfile (here, "corpus.txt"), 1, Inf, fullfile (logdir, "corpus.log"), false, true);
  for b = 1:3
    fuzz_batch (4242, b, 200, 1, 200, fullfile (logdir, sprintf ("batch-%d.log", b)));
  endfor
  growCountTree (randi (3, 100, 5), 3 * ones (1, 5), 3);
endfunction
