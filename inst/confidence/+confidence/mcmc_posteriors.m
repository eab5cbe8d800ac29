## [post, info] = confidence.mcmc_posteriors (data, opts, report)
## Edge posteriors sampled by order MCMC (the orderMcmc plug-in) under the order-modular prior of
## the exact path, each node's parent sets restricted to its candidates; opts is what
## dagk.learn_options returned to edge_posteriors, with its sampler options (chains, iterations,
## burn_in, thin, seed, candidates, samples) as given or []; report the run's progress lines
## (dagk.progress_line), or a logical verbose.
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
  ## Automatic candidates are grown over short pilot runs while they keep growing, at most this
  ## many.
  kMostRounds = 6;
  ## A pilot run takes this share of the iterations.
  kPilotShare = 0.2;

  allowed = ! opts.blacklist & ! eye (n);
  auto = isempty (opts.candidates) || (isnumeric (opts.candidates) && isscalar (opts.candidates));
  if (auto)
    K = opts.candidates;
    if (isempty (K))
      K = default_k (n, opts.max_parents);
    endif
    K = min (K, n - 1);
    check_table_memory (caller, n, repmat (K, 1, n), K);
    cand = dagk.candidate_parents (data, opts, K);
  else
    cand = opts.candidates;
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
    check_table_memory (caller, n, sum (cand, 1), max (sum (cand, 1)));
  endif
  info.method = "mcmc";
  info.time.candidates = toc (clock0);

  clock = tic ();
  fam = score_families (data, opts, cand, 1:n, []);
  info.time.scores = toc (clock);
  dagk.progress_line (report, "candidates: %d per node at most, %d families scored",
                 max (sum (cand, 1)), numel (fam.child));

  ## Pilot runs, for the default choice (a given K is kept): where the best order seen leaves a
  ## node a weighty parent outside its candidates, that parent joins them.
  rounds = 0;
  tables = 0;
  if (auto && isempty (opts.candidates) && opts.max_parents > 0 && n > 1)
    pilot = s;
    pilot.iterations = max (1, ceil (kPilotShare * s.iterations));
    pilot.burn_in = min (floor (kPilotShare * s.burn_in), pilot.iterations - 1);
    pilot.thin = max (1, floor ((pilot.iterations - pilot.burn_in) / 100));
    for round = 1:kMostRounds
      [~, ~, ~, ~, ~, orders, scores, ~, t] = orderMcmc (cand, fam.child, fam.parents, fam.weights,
                                                        pilot.chains, pilot.iterations,
                                                        pilot.burn_in, pilot.thin, s.seed + round, 0,
                                                        false);
      tables += t(1);
      [grown, fam, added] = grow_candidates (data, opts, cand, fam, orders, allowed);
      rounds = round;
      if (added == 0)
        break;
      endif
      dagk.progress_line (report, "pilot %d: %d candidates added", round, added);
      cand = grown;
    endfor
  endif

  [post, chainPost, indicators, rhat, acceptance, orders, scores, dags, t, restarted] = ...
      orderMcmc (cand, fam.child, fam.parents, fam.weights, s.chains, s.iterations, s.burn_in,
                 s.thin, s.seed, s.samples, verbose);
  [~, best] = max (scores);
  info.candidates = cand;
  info.families = numel (fam.child);
  info.rhat = rhat;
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
  dagk.progress_line (report, "done: largest rhat %.3f, acceptance %.2f", max ([rhat(:); NaN]),
                 mean (acceptance));
endfunction

## The sampler's options with their defaults, checked.
function s = sampler_settings (caller, opts, n)
  ## Iterations per chain per variable: 37 variables run 4 chains in a few seconds, 223 in
  ## under a minute.
  kIterationsPerNode = 50000;
  ## Sampled orders a chain keeps by default, so that a DAG drawn per order stays cheap.
  kSamplesPerChain = 2000;
  s.chains = given_or (opts.chains, 4);
  s.iterations = given_or (opts.iterations, kIterationsPerNode * max (n, 1));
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
endfunction

## Each option's value is checked by dagk.check_option (chains at most 4096, iterations at most
## 2^31 - 1); here the default of one not given.
function v = given_or (v, default)
  if (isempty (v))
    v = default;
  endif
endfunction

## The number of candidates per node: the most, up to kMostK, that keep the families to score
## within kFamilies and the candidate tables (2^K doubles per node) within kTableBytes; at least
## kLeastK.
function K = default_k (n, maxParents)
  kMostK = 18;
  kLeastK = 6;
  kFamilies = 4e5;
  kTableBytes = 256e6;
  K = kLeastK;
  while (K < kMostK && n * sets_up_to (K + 1, maxParents) <= kFamilies
         && n * 2^(K + 1) * 8 <= kTableBytes)
    K++;
  endwhile
endfunction

function c = sets_up_to (K, s)
  c = sum (arrayfun (@(k) nchoosek (K, k), 0:min (K, s)));
endfunction

## Refuses candidate tables the memory cannot hold, with the amount they need.
function check_table_memory (caller, n, counts, K)
  kMostBits = 30;
  if (K > kMostBits)
    dagk.fail (caller, "memory",
               "K = %d candidates per node is more than the %d a candidate table takes", K, kMostBits);
  endif
  dagk.memory_fits (8 * sum (2 .^ counts), caller,
                    sprintf ("holding the candidate tables of %d nodes with K = %d (n x 2^K doubles)",
                             n, K));
endfunction

## Every family of the nodes `which` within their candidates, with its log weight (score plus
## log prior); fam's families of the other nodes are kept.
function fam = score_families (data, opts, cand, which, fam)
  n = columns (data);
  kMostFamilies = 2^24;
  k = min (opts.max_parents, n - 1);
  [child, parents, total] = dagk.parent_sets (cand, opts.whitelist, k, which, kMostFamilies);
  if (total > kMostFamilies)
    dagk.fail ("edge_posteriors", "too_many_families",
               "the candidates give %d parent sets to score, more than %d; lower max_parents or the number of candidates",
               total, kMostFamilies);
  endif
  weights = familyScores (data, opts.arity, child, parents, opts.score, opts.ess);
  weights += confidence.log_prior (opts.prior, n, sum (parents > 0, 2));
  if (isempty (fam))
    fam = struct ("child", child, "parents", parents, "weights", weights);
  else
    keep = ! ismember (fam.child, which);
    w = max (columns (fam.parents), columns (parents));
    fam.parents = [[fam.parents(keep, :), zeros(nnz (keep), w - columns (fam.parents))];
                   [parents, zeros(rows (parents), w - columns (parents))]];
    fam.child = [fam.child(keep); child];
    fam.weights = [fam.weights(keep); weights];
  endif
endfunction

## Candidates grown where a node has a parent outside them that would carry weight. A node's
## base families are its best family under each chain's best order and its heaviest families over
## all orders, and, for those at or next to the parent limit, each of them less one parent (so
## that an outside parent can take the place of one that stood in for it). Each outside parent j
## is tried with every base family in one familyScores call; j joins where a family with it comes
## within kMargin of the best family of the order its base came from (of all orders, for the
## heaviest), a share of the node's weight the posteriors should see; the largest of those
## conditional gains first. The candidate tables stay within what they took before growth or
## kGrowthBytes, whichever is more.
function [cand, fam, added] = grow_candidates (data, opts, cand, fam, orders, allowed)
  n = columns (data);
  ## A node's candidates grow by at most this many per round.
  kMostGrowth = 2;
  ## The heaviest families of a node, over all orders, that are tried with one more parent.
  kHeaviest = 3;
  kMargin = log (100);
  kGrowthBytes = 256e6;
  k = min (opts.max_parents, n - 1);
  place = zeros (n, columns (orders));
  for c = 1:columns (orders)
    place(orders(:, c), c) = 1:n;
  endfor
  tryChild = cell (n, 1);
  tryParents = cell (n, 1);
  tryReference = cell (n, 1);
  for i = 1:n
    extra = find (allowed(:, i) & ! cand(:, i));
    if (isempty (extra))
      continue;
    endif
    mine = find (fam.child == i);
    P = fam.parents(mine, :);
    W = fam.weights(mine);
    picks = [];
    pickReference = [];
    for c = 1:columns (orders)
      before = place(:, c) < place(i, c);
      fits = find (all (P == 0 | reshape (before(max (P, 1)), size (P)), 2));
      if (! isempty (fits))
        [w, at] = max (W(fits));
        picks(end + 1) = fits(at);
        pickReference(end + 1) = w;
      endif
    endfor
    if (isempty (picks))
      continue;
    endif
    [~, by] = sort (W, "descend");
    heaviest = by(1:min (kHeaviest, numel (by)))';
    picks = [picks, heaviest];
    pickReference = [pickReference, repmat(W(by(1)), 1, numel (heaviest))];
    bases = {};
    baseReference = [];
    for p = 1:numel (picks)
      set = P(picks(p), P(picks(p), :) > 0);
      if (numel (set) < k)
        bases{end + 1} = set;
        baseReference(end + 1) = pickReference(p);
      endif
      if (numel (set) >= k - 1)
        ## Each parent the whitelist does not require may give way to an outside one.
        for y = set(! opts.whitelist(set, i)')
          bases{end + 1} = set(set != y);
          baseReference(end + 1) = pickReference(p);
        endfor
      endif
    endfor
    if (isempty (bases))
      continue;
    endif
    width = max (cellfun (@numel, bases)) + 1;
    rowsI = zeros (numel (bases) * numel (extra), width);
    refI = zeros (rows (rowsI), 1);
    at = 0;
    for b = 1:numel (bases)
      block = [repmat(bases{b}, numel (extra), 1), extra];
      rowsI(at + (1:numel (extra)), 1:columns (block)) = block;
      refI(at + (1:numel (extra))) = baseReference(b);
      at += numel (extra);
    endfor
    ## A family tried from two bases (two chains agree) is scored once, against the lower of
    ## their references.
    [rowsI, ~, which] = unique (rowsI, "rows");
    tryChild{i} = repmat (i, rows (rowsI), 1);
    tryParents{i} = rowsI;
    tryReference{i} = accumarray (which, refI, [rows(rowsI), 1], @min);
  endfor
  added = 0;
  width = max ([0; cellfun(@columns, tryParents)]);
  if (width == 0)
    return;
  endif
  child = vertcat (tryChild{:});
  parents = cell2mat (cellfun (@(p) [p, zeros(rows (p), width - columns (p))], tryParents,
                               "UniformOutput", false));
  w = familyScores (data, opts.arity, child, parents, opts.score, opts.ess);
  w += confidence.log_prior (opts.prior, n, sum (parents > 0, 2));
  ## The parent each tried family adds is its last one; per node and parent the best of its
  ## families against their references.
  last = parents(sub2ind (size (parents), (1:rows (parents))', sum (parents > 0, 2)));
  gainOf = accumarray ([last, child], w - vertcat (tryReference{:}), [n, n], @max, -Inf);
  [j, i] = find (gainOf > -kMargin);
  g = gainOf(sub2ind ([n, n], j, i));
  [~, by] = sort (g, "descend");
  j = j(by);
  i = i(by);
  counts = sum (cand, 1);
  budget = max (kGrowthBytes, 8 * sum (2 .^ counts));
  grownBy = zeros (1, n);
  for r = 1:numel (j)
    if (grownBy(i(r)) >= kMostGrowth)
      continue;
    endif
    bytes = 8 * (sum (2 .^ counts) + 2 ^ counts(i(r)));
    if (bytes > budget || counts(i(r)) >= 30)
      continue;
    endif
    cand(j(r), i(r)) = true;
    counts(i(r))++;
    grownBy(i(r))++;
    added++;
  endfor
  if (added > 0)
    check_table_memory ("edge_posteriors", n, counts, max (counts));
    fam = score_families (data, opts, cand, find (grownBy), fam);
  endif
endfunction

%!test
%! ## Four variables, every other one a candidate: the sampler agrees with the exact sums.
%! rand ("seed", 2);
%! a = 1 + (rand (300, 1) < 0.5);
%! b = a; f = rand (300, 1) < 0.2; b(f) = 3 - b(f);
%! data = [a, b, 1 + (rand (300, 2) < 0.5)];
%! [~, opts] = dagk.learn_options ("edge_posteriors", data, {"chains", "iterations", "burn_in", ...
%!   "thin", "seed", "candidates", "samples", "prior"}, "iterations", 50000);
%! [post, info] = confidence.mcmc_posteriors (data, opts, false);
%! assert (info.method, "mcmc");
%! assert (info.candidates, ! eye (4));
%! assert (post, edge_posteriors (data, "method", "exact"), 0.03);
%!error <edge_posteriors: chains must be a whole number from 1 to 4096, not 0>
%! [~, opts] = dagk.learn_options ("edge_posteriors", [1 2; 2 1], {"chains", "iterations", ...
%!   "burn_in", "thin", "seed", "candidates", "samples", "prior"}, "chains", 0);
%! confidence.mcmc_posteriors ([1 2; 2 1], opts, false);
