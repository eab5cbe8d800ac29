## edge_posteriors' sampler against the exact posteriors (themselves checked against every DAG)
## and a brute force over DAGs; reproducibility by seed and thread count; candidates, their
## plus-one widening, their growth and the boundary share; the DAG samples; the refusals.

%!function ref = plus_one_reference (data, cand, wl, bl, k)
%!  ## The exact sums (orderPosteriors) over the plus-one families: every allowed set of at most
%!  ## k parents with at most one outside the candidates.
%!  n = columns (data);
%!  [child, parents] = dagk.parent_sets (! bl & ! eye (n), wl, k, 1:n, Inf);
%!  outside = zeros (rows (parents), 1);
%!  masks = zeros (rows (parents), 1);
%!  for r = 1:rows (parents)
%!    p = parents(r, parents(r, :) > 0);
%!    outside(r) = nnz (! cand(p, child(r)));
%!    masks(r) = sum (2 .^ (p - 1));
%!  endfor
%!  keep = outside <= 1;
%!  w = familyScores (data, max (data, [], 1), child(keep), parents(keep, :), "bdeu", 1);
%!  w += confidence.log_prior ("size", n, sum (parents(keep, :) > 0, 2));
%!  ref = orderPosteriors (n, child(keep), masks(keep), w);
%!endfunction

%!function tol = tolerance (chains, iterations)
%!  ## The estimates' error shrinks as the square root of the moves made; the constant leaves
%!  ## room for the autocorrelation of a chain of these small problems.
%!  tol = 15 / sqrt (chains * iterations);
%!endfunction

%!function check_against_exact (data, varargin)
%!  kIterations = 150000;
%!  exact = edge_posteriors (data, varargin{:}, "method", "exact", "verbose", false);
%!  [post, info] = edge_posteriors (data, varargin{:}, "method", "mcmc", "iterations",
%!                                  kIterations, "verbose", false);
%!  assert (info.method, "mcmc");
%!  assert (post, exact, tolerance (info.chains, kIterations));
%!endfunction

## Random records of 5 to 8 variables, every option of the exact path.
%!test
%! for n = 5:8
%!   check_against_exact (random_records (300, 2 + mod (0:n - 1, 2), n));
%! endfor
%! data = random_records (200, [2 3 2 2 3 2], 11);
%! check_against_exact (data, "max_parents", 1);
%! check_against_exact (data, "max_parents", Inf, "prior", "uniform");
%! check_against_exact (data, "score", "k2", "max_parents", 2);
%! check_against_exact (data, "score", "bic");
%! bl = false (6); bl(1, 2) = true; bl(3, 4) = true;
%! wl = false (6); wl(5, 1) = true; wl(6, 3) = true;
%! check_against_exact (data, "blacklist", bl, "whitelist", wl, "max_parents", 2);

## Modes that no move of one chain crosses: in 2,000 records of a random network, seven linked
## variables can face either way, and a chain without its heated replicas keeps to one way for
## long stretches (its posteriors 0.12 to 0.32 off the exact ones). With them every chain agrees
## with the exact posteriors, and so does their mean.
%!test
%! net = random_network (21, 4, {2, 4}, 518);
%! data = sample_bn (net, 2000, 18)(:, [3 6 11 12 17 19 21]);
%! exact = edge_posteriors (data, "method", "exact", "max_parents", 3, "verbose", false);
%! for seed = 1:3
%!   [post, info] = edge_posteriors (data, "method", "mcmc", "max_parents", 3, "iterations", 200000,
%!                                   "seed", seed, "verbose", false);
%!   assert (post, exact, 0.03);
%!   assert (max (abs (info.chain_posteriors - exact), [], 3), zeros (7), 0.08);
%! endfor

## Four nodes against every DAG, each weighed by its number of orders times its families'
## weights (the order-modular prior), and the sampled DAGs' edge shares against the same.
%!test
%! data = random_records (120, [2 3 2 2], 4);
%! n = 4;
%! w = ref_family_table (data, max (data, [], 1), "bdeu", 1, 3, false (n), false (n));
%! sizes = sum (dec2bin (0:2^n - 1, n) == "1", 2);
%! w -= log (arrayfun (@(s) nchoosek (n - 1, min (s, n - 1)), sizes));
%! [codes, ext] = all_dags (n);
%! logw = ref_dag_weights (codes, n, w) + log (ext);
%! share = exp (logw - max (logw));
%! share /= sum (share);
%! ref = zeros (n);
%! for a = 1:n
%!   for b = 1:n
%!     ref(a, b) = sum (share(logical (bitget (codes, (a - 1) * n + b))));
%!   endfor
%! endfor
%! iterations = 200000;
%! [post, info] = edge_posteriors (data, "method", "mcmc", "iterations", iterations,
%!                                 "thin", 10, "samples", 20000, "verbose", false);
%! assert (post, ref, tolerance (4, iterations));
%! ## 20,000 draws: a share's standard error is at most 0.0035, and the draws of one chain are
%! ## correlated.
%! assert (mean (info.dags, 3), ref, 0.03);

## A seed repeats the result, on any number of threads; another seed gives another one.
%!test
%! data = random_records (200, [2 3 2 2 3 2 2], 2);
%! run = @(seed) nthargout (1:2, @edge_posteriors, data, "method", "mcmc", "iterations", 20000,
%!                          "chains", 5, "samples", 7, "seed", seed, "verbose", false);
%! saved = getenv ("OMP_NUM_THREADS");
%! unwind_protect
%!   setenv ("OMP_NUM_THREADS", "1");
%!   one = run (3);
%!   setenv ("OMP_NUM_THREADS", "4");
%!   four = run (3);
%!   other = run (4);
%! unwind_protect_cleanup
%!   setenv ("OMP_NUM_THREADS", saved);
%! end_unwind_protect
%! assert (isequal (one{1}, four{1}));
%! fields = {"rhat", "acceptance", "chain_posteriors", "indicator_means", "dags", "best_order", "candidates"};
%! for f = fields
%!   assert (isequaln (one{2}.(f{1}), four{2}.(f{1})), f{1});
%! endfor
%! assert (! isequal (one{1}, other{1}));
%! assert (isequaln (run (3){1}, one{1}));

## Candidates given: taken as they are and widened by one outside parent per family, the exact
## sums over those families; whitelisted edges everywhere, sampled DAGs acyclic within
## max_parents and the blacklist, at most one parent outside the candidates.
%!test
%! n = 8;
%! data = random_records (300, repmat (2, 1, n), 9);
%! rand ("seed", 5);
%! cand = rand (n) < 0.5 & ! eye (n);
%! wl = false (n); wl(2, 5) = true; cand(2, 5) = true;
%! bl = false (n); bl(1, 3) = true; cand(1, 3) = true;
%! [post, info] = edge_posteriors (data, "method", "mcmc", "candidates", cand, "iterations", 20000,
%!                                 "whitelist", wl, "blacklist", bl, "max_parents", 2,
%!                                 "samples", 200, "verbose", false);
%! assert (isequal (info.candidates, cand & ! bl));
%! assert (post(1, 3), 0);
%! assert (post(2, 5), 1, 1e-12);
%! assert (info.boundary, sum (post .* ! info.candidates, 1), 1e-12);
%! assert (size (info.dags), [n, n, 200]);
%! assert (islogical (info.dags));
%! for s = 1:200
%!   g = info.dags(:, :, s);
%!   assert (isempty (dagk.find_cycle (g)));
%!   assert (all (sum (g, 1) <= 2));
%!   assert (all (sum (g & ! info.candidates, 1) <= 1));
%!   assert (! g(1, 3));
%!   assert (g(2, 5));
%! endfor
%! assert (post, plus_one_reference (data, info.candidates, wl, bl, 2), 0.05);

## Automatic candidates: K per node to start from, the neighbours of the greedy graph, growth
## reported, the boundary share.
%!test
%! data = random_records (400, repmat ([2 3], 1, 5), 6);
%! [post, info] = edge_posteriors (data, "method", "mcmc", "candidates", 3, "iterations", 20000,
%!                                 "verbose", false);
%! assert (size (info.candidates), [10, 10]);
%! assert (! any (diag (info.candidates)));
%! assert (all (sum (info.initial_candidates, 1) == 3));
%! assert (all (info.candidates(info.initial_candidates)));
%! assert (info.rounds >= 1);
%! assert (info.boundary, sum (post .* ! info.candidates, 1), 1e-12);
%! assert (all (info.boundary < 0.05));
%! assert (info.score_rhat > 0.9 && info.score_rhat < 1.1);
%! assert (isequal (size (info.rhat), [10, 10]) && all (info.rhat(! isnan (info.rhat)) >= 0.99));
%! assert (size (info.chain_posteriors), [10, 10, 4]);
%! assert (all (info.acceptance > 0 & info.acceptance <= 1));
%! for f = {"candidates", "scores", "tables", "chains", "total"}
%!   assert (info.time.(f{1}) >= 0);
%! endfor

## The default candidates grow: in 10,000 records of a random network of 37 variables, a true
## parent that the data need (posterior near 1 once it is let in) is neither among the strongest
## pairwise gains nor a neighbour in the greedy graph; the pilot runs add it. Judged against the
## sampler with every true parent let in, so that it holds whatever parents the data leave weak.
%!test
%! net = random_network (37, 4, 2 + mod (0:36, 2), 204);
%! data = sample_bn (net, 10000, 4);
%! run = @(varargin) nthargout (1:2, @edge_posteriors, data, "method", "mcmc", "max_parents", 4,
%!                              "iterations", 20000, "verbose", false, varargin{:});
%! grown = run ();
%! info = grown{2};
%! first = info.initial_candidates;
%! wide = run ("candidates", info.candidates | net.dag){1};
%! needed = net.dag & wide > 0.9;
%! assert (any (needed(:) & ! first(:)));
%! assert (info.rounds >= 1);
%! assert (all (info.candidates(first)));
%! assert (all (info.candidates(needed)));
%! assert (all (grown{1}(needed) > 0.9));

## "auto" runs the exact sums on small problems, the sampler when DAG samples are asked for.
%!test
%! data = random_records (100, [2 2 3 2], 3);
%! [~, info] = edge_posteriors (data);
%! assert (info.method, "exact");
%! [~, info] = edge_posteriors (data, "samples", 3, "iterations", 1000);
%! assert (info.method, "mcmc");
%! assert (size (info.dags), [4, 4, 3]);

## The progress line.
%!test
%! data = random_records (100, [2 2 3 2], 3);
%! out = evalc ('edge_posteriors (data, "method", "mcmc", "iterations", 1000, "verbose", true);');
%! assert (! isempty (strfind (out, "order MCMC: 4000 of 4000 iterations (100%), largest rhat")));
%! assert (! isempty (strfind (out, "edge_posteriors: done")));

%!function refused (call, reason, part)
%!  ## call () must fail with the identifier of `reason` and a message holding `part`.
%!  try
%!    call ();
%!  catch err
%!    assert (err.identifier, ["dagkernels:edge_posteriors:" reason], err.message);
%!    assert (! isempty (strfind (err.message, part)), err.message);
%!    return;
%!  end_try_catch
%!  error ("not refused: %s", func2str (call));
%!endfunction

## Refusals, each with its identifier.
%!test
%! data = random_records (50, [2 2 2 2], 1);
%! wl = false (4); wl(1, 2) = true;
%! cand = true (4) & ! eye (4); cand(1, 2) = false;
%! cases = {
%!   {"chains", 0},          "option_value", "chains must be a whole number from 1 to 4096, not 0"
%!   {"chains", 1.5},        "option_value", "chains must be a whole number from 1 to 4096, not 1.5"
%!   {"chains", 4097},       "option_value", "chains must be a whole number from 1 to 4096, not 4097"
%!   {"iterations", -1},     "option_value", "iterations must be a whole number from 1 to 2147483647, not -1"
%!   {"iterations", 10, "burn_in", 10}, "option_value", "burn_in is 10; it must be below the 10 iterations"
%!   {"thin", 0},            "option_value", "thin must be a whole number of at least 1, not 0"
%!   {"candidates", true(3)}, "option_value", "candidates must be a 4 x 4 logical matrix"
%!   {"candidates", eye(4) > 0}, "candidates", "candidates(1,1) is set"
%!   {"candidates", cand, "whitelist", wl}, "candidates", "the whitelisted edge 1 -> 2 is not among the candidates"
%!   {"candidates", -1},     "option_value", "candidates must be a 4 x 4 logical matrix (one row and column per variable), or a whole number of at least 0 (candidates per node), not -1"
%!   {"samples", 10^9},      "option_value", "samples is 1000000000; the chains sample"
%!   {"rounds", 101},        "option_value", "rounds must be a whole number from 0 to 100, not 101"
%!   {"method", "exact", "rounds", 2}, "not_for_method", "option \"rounds\" is not used by the \"exact\" method"
%!   {"family_posteriors", true, "iterations", 10}, "not_for_method", "option \"family_posteriors\" is not used by the \"mcmc\" method"
%!   {"method", "exact", "chains", 2}, "not_for_method", "option \"chains\" is not used by the \"exact\" method"
%!   {"method", "sampled"},  "option_value", "method must be \"auto\", \"exact\" or \"mcmc\", not \"sampled\""
%! };
%! for k = 1:rows (cases)
%!   refused (@() edge_posteriors (data, "method", "mcmc", "verbose", false, cases{k, 1}{:}),
%!            cases{k, 2}, cases{k, 3});
%! endfor

## K too large for memory is refused at once with the amount the tables need.
%!test
%! data = 1 + (rand (20, 40) < 0.5);
%! refused (@() edge_posteriors (data, "method", "mcmc", "candidates", 29), "memory",
%!          "with K = 29 (n x 2^K doubles) takes 171.80 GB of memory");
%! refused (@() edge_posteriors (data, "method", "mcmc", "candidates", 35), "memory",
%!          "more than the 30");

%!function y = ifelse_copy (x, p)
%!  ## x with each value switched (1 <-> 2) with probability p.
%!  flip = rand (size (x)) < p;
%!  y = x;
%!  y(flip) = 3 - x(flip);
%!endfunction

## A parent the first candidates miss: with K = 1, node 6 starts without one of the two parents
## it needs; its plus-one families give that parent mass, growth lets it in and the answer is the
## exact one. The same on every thread count, bit for bit.
%!test
%! rand ("seed", 7);
%! N = 3000;
%! x = 1 + (rand (N, 5) < 0.5);
%! x(:, 3) = ifelse_copy (x(:, 1), 0.1);
%! x(:, 4) = ifelse_copy (x(:, 2), 0.1);
%! y = 1 + ((x(:, 1) == 2) | (x(:, 2) == 2));
%! data = [x, ifelse_copy(y, 0.05)];
%! exact = edge_posteriors (data, "method", "exact", "max_parents", 2, "verbose", false);
%! run = @() nthargout (1:2, @edge_posteriors, data, "method", "mcmc", "max_parents", 2,
%!                      "candidates", 1, "iterations", 60000, "verbose", false);
%! saved = getenv ("OMP_NUM_THREADS");
%! unwind_protect
%!   setenv ("OMP_NUM_THREADS", "1");
%!   one = run ();
%!   setenv ("OMP_NUM_THREADS", "4");
%!   four = run ();
%! unwind_protect_cleanup
%!   setenv ("OMP_NUM_THREADS", saved);
%! end_unwind_protect
%! [post, info] = one{:};
%! needed = exact > 0.5 & ! info.initial_candidates;
%! assert (any (needed(:, 6)));
%! assert (all (info.candidates(needed)));
%! assert (post, exact, 0.05);
%! assert (all (info.boundary < 0.05));
%! assert (isequal (one{1}, four{1}));
%! for f = {"candidates", "boundary", "rhat", "score_rhat", "chain_best_scores"}
%!   assert (isequaln (one{2}.(f{1}), four{2}.(f{1})), f{1});
%! endfor

## The boundary share: 0 where every node may take every other as a candidate, near 0 where
## the candidates hold the parents the data need, large and warned of where they are forced to
## leave them out.
%!test
%! data = random_records (2000, [2 2 3 2 2 3], 5);
%! lastwarn ("");
%! [~, info] = edge_posteriors (data, "method", "mcmc", "iterations", 20000, "verbose", false);
%! assert (info.boundary, zeros (1, 6));
%! [exact, ie] = edge_posteriors (data, "method", "exact", "verbose", false);
%! right = exact > 0.01 | exact' > 0.01;
%! [~, info] = edge_posteriors (data, "method", "mcmc", "candidates", right, "iterations", 20000,
%!                              "verbose", false);
%! assert (all (info.boundary < 0.02));
%! [msg, id] = lastwarn ();
%! assert (id, "");
%! [~, info] = edge_posteriors (data, "method", "mcmc", "candidates", false (6), "iterations", 20000,
%!                              "verbose", false);
%! assert (max (info.boundary) > 0.5);
%! [msg, id] = lastwarn ();
%! assert (id, "dagkernels:edge_posteriors:candidate_boundary");
%! wide = find (info.boundary > 0.05);
%! assert (! isempty (strfind (msg, sprintf ("nodes %s keep", strjoin (arrayfun (@num2str, wide, "UniformOutput", false), ", ")))), msg);
%! assert (! isempty (strfind (msg, "\"candidates\" as a number K")), msg);
