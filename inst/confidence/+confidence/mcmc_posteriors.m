## [post, info] = confidence.mcmc_posteriors (data, opts, report)
## Edge posteriors sampled by order MCMC (the orderMcmc plug-in) under the order-modular prior of
## the exact path, over the plus-one families: each node's parent sets are the subsets of its
## candidates with at most one parent from outside them (Kuipers, Suter and Moffa, 2022), so that
## a parent left out of the candidates can still win a node's posterior mass. opts is what
## dagk.learn_options returned to edge_posteriors, with its sampler options (chains, iterations,
## burn_in, thin, seed, candidates, rounds, samples, and parallel where given: "mpi" shares the
## chains of every run out over the processes of an MPI job) as given or []; report the run's
## progress lines (dagk.progress_line), or a logical verbose.
##
## The candidates: every other node where the whole space fits (dagk.memory_fits, kWholeBytes);
## a matrix given, as it is; otherwise K per node (given, or default_k) from
## dagk.candidate_parents, then grown by posterior mass: after each pilot run, every outside
## parent that carries at least kGrowShare of a node's sampled mass joins its candidates, until
## no node grows or `rounds` runs (default kDefaultRounds) have been made.
function [post, info] = mcmc_posteriors (data, opts, report)
  caller = "edge_posteriors";
  clock0 = tic ();
  if (! isstruct (report))
    report = dagk.progress_line (caller, report);
  endif
  report.clock = clock0;
  verbose = isequal (report.on, true);
  n = columns (data);
  s = sampler_settings (caller, opts, n);
  ## Spread over the processes of an MPI job, every run gives every process the whole result,
  ## the same as one process's: the pilot runs' growth, and all that follows, alike on all.
  spread = isfield (opts, "parallel") && isequal (opts.parallel, "mpi");
  if (spread)
    [rank, ~] = dagk.mpi_world (caller);
    if (rank > 0)
      report.on = false;
      verbose = false;
    endif
  endif
  ## Pilot runs of candidate growth by default, each taking kPilotShare of the iterations: enough
  ## samples to see a share of kGrowShare.
  kDefaultRounds = 8;
  kPilotShare = 0.1;
  ## An outside parent with this share of a node's sampled mass joins the node's candidates.
  kGrowShare = 0.01;
  ## A node whose families with an outside parent keep more than this share of its sampled mass
  ## at the end is named in a warning: its candidates are too few for its posteriors to be sure.
  kBoundaryWarning = 0.05;
  ## The whole space (every other node a candidate, n x 2^(n - 1) doubles) is used up to this
  ## many bytes of tables: 24 variables (1.6 GB) at most.
  kWholeBytes = 2^31;
  ## Candidate tables may grow to this size, or to what they took before growth if more.
  kGrowthBytes = 512e6;

  allowed = ! opts.blacklist & ! eye (n);
  k = min (opts.max_parents, n - 1);
  given = opts.candidates;
  whole = isempty (given) && n > 1 && n * 2^(n - 1) * 8 <= kWholeBytes ...
          && dagk.memory_fits (n * 2^(n - 1) * 8);
  grow = false;
  if (whole)
    cand = allowed | opts.whitelist;
  elseif (isempty (given) || (isnumeric (given) && isscalar (given)))
    if (isempty (given))
      K = default_k (n, k);
    else
      K = given;
    endif
    K = min (K, n - 1);
    check_table_memory (caller, n, repmat (K, 1, n), zeros (1, n));
    cand = dagk.candidate_parents (data, opts, K);
    grow = true;
  else
    cand = given;
    if (any (diag (cand)))
      v = find (diag (cand), 1);
      dagk.fail (caller, "candidates", "candidates(%d,%d) is set: a node cannot be its own parent", v, v);
    endif
    missing = opts.whitelist & ! cand;
    if (any (missing(:)))
      [j, i] = find (missing, 1);
      dagk.fail (caller, "candidates",
                 "the whitelisted edge %d -> %d is not among the candidates; every required edge must be a candidate",
                 j, i);
    endif
    cand &= allowed;
  endif
  most = s.rounds;
  if (isempty (most))
    most = kDefaultRounds;
  endif
  info.method = "mcmc";
  info.initial_candidates = cand;
  info.time.candidates = toc (clock0);

  clock = tic ();
  fam = score_families (data, opts, cand, 1:n, []);
  check_table_memory (caller, n, sum (cand, 1), sum (fam.extras, 1));
  info.time.scores = toc (clock);
  dagk.progress_line (report, "candidates: %d per node at most, %d outside parents kept, %d families scored",
                 max (sum (cand, 1)), nnz (fam.extras), fam.scored);

  ## Growth by posterior mass: a pilot run, then every outside parent that carries kGrowShare of
  ## a node's sampled mass joins its candidates, while the tables stay within kGrowthBytes (or
  ## what they took before, if more) and the memory the system can give.
  rounds = 0;
  tables = 0;
  if (grow && k > 0 && n > 1)
    pilot = s;
    pilot.iterations = max (1, ceil (kPilotShare * s.iterations));
    pilot.burn_in = min (floor (kPilotShare * s.burn_in), pilot.iterations - 1);
    pilot.thin = max (1, floor ((pilot.iterations - pilot.burn_in) / 500));
    budget = max (kGrowthBytes, table_bytes (sum (cand, 1), sum (fam.extras, 1)));
    for round = 1:most
      [child, parents, weights] = family_list (fam);
      [p, ~, ~, ~, ~, ~, ~, ~, t] = orderMcmc (cand, child, parents, weights, pilot.chains,
                                              pilot.iterations, pilot.burn_in, pilot.thin,
                                              s.seed + round, 0, false, spread);
      tables += t(1);
      rounds = round;
      share = p .* (allowed & ! cand);
      [j, i] = find (share >= kGrowShare);
      if (isempty (j))
        break;
      endif
      [~, by] = sort (share(sub2ind ([n, n], j, i)), "descend");
      counts = sum (cand, 1);
      extras = sum (fam.extras, 1);
      grown = cand;
      for r = by'
        c = counts;
        c(i(r))++;
        e = extras;
        e(i(r)) = max (0, e(i(r)) - 1);
        if (c(i(r)) > 30 || table_bytes (c, e) > budget || ! dagk.memory_fits (table_bytes (c, e)))
          continue;
        endif
        grown(j(r), i(r)) = true;
        [counts, extras] = deal (c, e);
      endfor
      nodes = find (any (grown != cand, 1));
      if (isempty (nodes))
        break;
      endif
      dagk.progress_line (report, "round %d: %d candidates added to %d nodes", round,
                          nnz (grown != cand), numel (nodes));
      cand = grown;
      fam = score_families (data, opts, cand, nodes, fam);
      check_table_memory (caller, n, sum (cand, 1), sum (fam.extras, 1));
    endfor
  endif

  [child, parents, weights] = family_list (fam);
  [post, chainPost, indicators, rhat, acceptance, orders, scores, dags, t, restarted, stats] = ...
      orderMcmc (cand, child, parents, weights, s.chains, s.iterations, s.burn_in, s.thin, s.seed,
                 s.samples, verbose, spread);
  [~, best] = max (scores);
  info.candidates = cand;
  info.outside = fam.extras;
  info.families = numel (child);
  info.boundary = sum (post .* ! cand, 1);
  info.rhat = rhat;
  info.score_rhat = trace_rhat (stats, floor ((s.iterations - s.burn_in) / s.thin));
  info.score_means = stats(1, :);
  info.acceptance = acceptance;
  info.chain_posteriors = chainPost;
  info.indicator_means = indicators;
  info.best_order = orders(:, best)';
  info.best_score = scores(best);
  info.chain_best_scores = scores;
  info.restarted = restarted;
  if (s.samples > 0)
    info.dags = dags;
  endif
  info.chains = s.chains;
  info.iterations = s.iterations;
  info.burn_in = s.burn_in;
  info.thin = s.thin;
  info.seed = s.seed;
  info.rounds = rounds;
  info.time.tables = tables + t(1);
  info.time.chains = t(2);
  info.time.total = toc (clock0);
  dagk.progress_line (report, "done: largest rhat %.3f (order scores %.3f), acceptance %.2f, largest boundary share %.4f",
                      max ([rhat(:); NaN]), info.score_rhat, mean (acceptance), max ([info.boundary, 0]));
  wide = find (info.boundary > kBoundaryWarning);
  if (! isempty (wide))
    if (grow)
      todo = "give \"candidates\" a larger K or more \"rounds\" of growth";
    else
      todo = "give \"candidates\" as a number K, so that they grow, or more of them";
    endif
    words = {"node", "keeps", "its"};
    if (numel (wide) > 1)
      words = {"nodes", "keep", "their"};
    endif
    warning ("dagkernels:edge_posteriors:candidate_boundary",
             "edge_posteriors: %s %s %s %s of %s posterior mass on parents outside %s candidates (more than %g), so %s edge posteriors may be off; %s",
             words{1}, strjoin (arrayfun (@num2str, wide, "UniformOutput", false), ", "), words{2},
             strjoin (arrayfun (@(b) sprintf ("%.3f", b), info.boundary(wide), "UniformOutput", false), ", "),
             words{3}, words{3}, kBoundaryWarning, words{3}, todo);
  endif
endfunction

## The Gelman-Rubin factor of the chains' sampled order scores, from their means and variances
## (stats, 2 x chains) over L samples each.
function r = trace_rhat (stats, L)
  m = columns (stats);
  r = NaN;
  if (m < 2 || L < 2)
    return;
  endif
  W = mean (stats(2, :));
  B = var (stats(1, :));
  if (W == 0)
    if (B > 0)
      r = Inf;
    endif
    return;
  endif
  r = sqrt (((L - 1) / L * W + B) / W);
endfunction

## The sampler's options with their defaults, checked.
function s = sampler_settings (caller, opts, n)
  ## Iterations per chain per variable, up to kFullNodes variables, and beyond them for each
  ## further one: a move over the plus-one families costs about as much per node it passes, so
  ## 37 variables run 4 chains in seconds, 223 in about two minutes.
  kIterationsPerNode = 50000;
  kFullNodes = 50;
  kIterationsPerFurtherNode = 12500;
  ## Sampled orders a chain keeps by default, so that a DAG drawn per order stays cheap.
  kSamplesPerChain = 2000;
  s.chains = given_or (opts.chains, 4);
  s.iterations = given_or (opts.iterations,
                          kIterationsPerNode * min (max (n, 1), kFullNodes)
                          + kIterationsPerFurtherNode * max (0, n - kFullNodes));
  if (isempty (opts.burn_in))
    s.burn_in = floor (s.iterations / 4);
  else
    s.burn_in = opts.burn_in;
    if (s.burn_in >= s.iterations)
      dagk.fail (caller, "option_value", "burn_in is %d; it must be below the %d iterations", s.burn_in,
                 s.iterations);
    endif
  endif
  s.thin = given_or (opts.thin,
                           max (1, floor ((s.iterations - s.burn_in) / kSamplesPerChain)));
  perChain = floor ((s.iterations - s.burn_in) / s.thin);
  if (perChain < 1)
    dagk.fail (caller, "option_value", "thin %d leaves no sample of the %d iterations after the burn-in",
               s.thin, s.iterations - s.burn_in);
  endif
  s.samples = 0;
  if (! isempty (opts.samples))
    s.samples = opts.samples;
    if (s.samples > s.chains * perChain)
      dagk.fail (caller, "option_value",
                 "samples is %d; the chains sample %d orders in all (chains x %d), one DAG each",
                 s.samples, s.chains * perChain, perChain);
    endif
  endif
  s.seed = opts.seed;
  s.rounds = opts.rounds;
endfunction

## Each option's value is checked by dagk.check_option (chains at most 4096, iterations at most
## 2^31 - 1); here the default of one not given.
function v = given_or (v, default)
  if (isempty (v))
    v = default;
  endif
endfunction

## The number of candidates per node to start from: the most, from kLeastK up to kMostK, that keep
## the plus-one tables in their plain form (per node 2^K doubles for the sets of its candidates
## and as many for each of the n - 1 - K outside parents: n x 2^K x (n - K) doubles) within
## kTableBytes, and the families to score (per node those of at most maxParents candidates and,
## for each outside parent, those of at most maxParents - 1 candidates with it) within kFamilies.
function K = default_k (n, maxParents)
  kMostK = 20;
  kLeastK = 4;
  kFamilies = 8e6;
  kTableBytes = 512e6;
  K = min (kLeastK, n - 1);
  while (K < min (kMostK, n - 1) && plain_bytes (n, K + 1) <= kTableBytes
         && n * (sets_up_to (K + 1, maxParents)
                 + (n - 2 - K) * sets_up_to (K + 1, maxParents - 1)) <= kFamilies)
    K++;
  endwhile
endfunction

function b = plain_bytes (n, K)
  b = 8 * n * 2^K * (n - K);
endfunction

function c = sets_up_to (K, s)
  c = sum (arrayfun (@(k) nchoosek (K, k), 0:min (K, s)));
endfunction

## Bytes of the candidate tables: per node 2^K doubles, once and once more per outside parent.
function b = table_bytes (counts, extras)
  b = 8 * sum (2 .^ counts .* (1 + extras));
endfunction

## Refuses candidate tables the memory cannot hold, with the amount they need.
function check_table_memory (caller, n, counts, extras)
  kMostBits = 30;
  K = max (counts);
  if (K > kMostBits)
    dagk.fail (caller, "memory",
               "K = %d candidates per node is more than the %d a candidate table takes", K, kMostBits);
  endif
  if (any (extras))
    work = sprintf ("holding the candidate tables of %d nodes with K = %d (n x 2^K doubles) and of their %d outside parents (2^K doubles each)",
                    n, K, sum (extras));
  else
    work = sprintf ("holding the candidate tables of %d nodes with K = %d (n x 2^K doubles)", n, K);
  endif
  dagk.memory_fits (table_bytes (counts, extras), caller, work);
endfunction

## The plus-one families of the nodes `which`, each with its log weight (score plus log prior):
## every set of at most k candidates, and every set of at most k - 1 with one outside parent j
## (required parents in all). fam holds them per node (cells child, parents, weights) with
## extras(j, i) true for the outside parents kept. An outside parent j is left out where its
## families can carry no weight: with g_j the largest gain w(S + j) - w(S) over the sets S it
## joins, the sets with j weigh at most e^g_j of those without in any order, so the parents of
## the smallest gains are dropped while the sum of their e^g_j stays within kDropped (each
## node's weight in any order is then at most that share below its exact value over the
## plus-one families). fam.scored counts the families scored; fam's other nodes are kept.
function fam = score_families (data, opts, cand, which, fam)
  n = columns (data);
  kMostFamilies = 2^24;
  kDropped = 1e-4;
  k = min (opts.max_parents, n - 1);
  if (isempty (fam))
    fam = struct ("child", {cell(n, 1)}, "parents", {cell(n, 1)}, "weights", {cell(n, 1)},
                  "extras", false (n), "scored", 0);
  endif
  allowed = ! opts.blacklist & ! eye (n);
  total = 0;
  for i = which
    [child, parents, count] = dagk.parent_sets (cand, opts.whitelist, k, i, kMostFamilies);
    total += count;
    outside = find (allowed(:, i) & ! cand(:, i))';
    nS = 0;
    if (k > 0 && ! isempty (outside) && nnz (opts.whitelist(:, i)) < k)
      [~, ~, nS] = dagk.parent_sets (cand, opts.whitelist, k - 1, i, kMostFamilies);
    endif
    total += nS * numel (outside);
    if (total > kMostFamilies)
      dagk.fail ("edge_posteriors", "too_many_families",
                 "the candidates give more than %d parent sets to score; lower max_parents or the number of candidates",
                 kMostFamilies);
    endif
    parents(:, end + 1:k) = 0;
    if (nS > 0)
      S = parents(1:nS, 1:k - 1);
      plus = [repmat(S, numel (outside), 1), kron(outside', ones (nS, 1))];
      parents = [parents; plus];
      child = repmat (i, rows (parents), 1);
    endif
    w = familyScores (data, opts.arity, child, parents, opts.score, opts.ess);
    w += confidence.log_prior (opts.prior, n, sum (parents > 0, 2));
    fam.extras(:, i) = false;
    if (nS > 0)
      base = numel (w) - nS * numel (outside);
      gain = reshape (w(base + 1:end), nS, numel (outside)) - w(1:nS);
      g = max (gain, [], 1);
      [gs, by] = sort (g);
      drop = by(cumsum (exp (gs)) <= kDropped);
      keep = true (nS, numel (outside));
      keep(:, drop) = false;
      keep = [true(base, 1); keep(:)];
      child = child(keep);
      parents = parents(keep, :);
      w = w(keep);
      fam.extras(outside(setdiff (1:numel (outside), drop)), i) = true;
    endif
    fam.child{i} = child;
    fam.parents{i} = parents;
    fam.weights{i} = w;
  endfor
  fam.scored += total;
endfunction

## The families of every node in one list, as orderMcmc takes them.
function [child, parents, weights] = family_list (fam)
  width = max ([0; cellfun(@columns, fam.parents)]);
  child = vertcat (fam.child{:});
  parents = cell2mat (cellfun (@(p) [p, zeros(rows (p), width - columns (p))], fam.parents,
                               "UniformOutput", false));
  weights = vertcat (fam.weights{:});
endfunction

%!test
%! ## Four variables, every other one a candidate: the sampler agrees with the exact sums.
%! rand ("seed", 2);
%! a = 1 + (rand (300, 1) < 0.5);
%! b = a; f = rand (300, 1) < 0.2; b(f) = 3 - b(f);
%! data = [a, b, 1 + (rand (300, 2) < 0.5)];
%! [~, opts] = dagk.learn_options ("edge_posteriors", data, {"chains", "iterations", "burn_in", ...
%!   "thin", "seed", "candidates", "rounds", "samples", "prior"}, "iterations", 50000);
%! [post, info] = confidence.mcmc_posteriors (data, opts, false);
%! assert (info.method, "mcmc");
%! assert (info.candidates, ! eye (4));
%! assert (post, edge_posteriors (data, "method", "exact"), 0.03);
%!error <edge_posteriors: chains must be a whole number from 1 to 4096, not 0>
%! [~, opts] = dagk.learn_options ("edge_posteriors", [1 2; 2 1], {"chains", "iterations", ...
%!   "burn_in", "thin", "seed", "candidates", "rounds", "samples", "prior"}, "chains", 0);
%! confidence.mcmc_posteriors ([1 2; 2 1], opts, false);
