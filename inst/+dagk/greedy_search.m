## Greedy search over DAGs, one edge added, deleted or reversed per move: hill climbing and tabu
## search, on one sample of the records or on many side by side. learn_dag's greedy methods (with
## their restarts and the hybrid's last climb), boot_strength and cv_loglik are calls of it.
##
##   S = dagk.greedy_search ("start", data, index, opts)
##   S = dagk.greedy_search ("start", data, index, opts, G)
## The search state at the start graph G (n x n; by default the whitelist's edges with those of
## opts.start), every family around it scored. index is m x k, column g the m record numbers of
## sample g (drawn with replacement, or a subset), or [] for data itself as the one sample; opts
## the options as dagk.learn_options parses them (method "hill-climb" or "tabu"; arity that of the
## whole data). S.G and S.nodeScore hold each sample's graph (n x n x k) and family scores
## (1 x n x k); S.families counts the families scored, S.hits the nodes taken from the cache, and
## with one sample S.moveList has one row per move: kind (1 add, 2 delete, 3 reverse), from, to,
## the score after it. Each further search goes on from the state and adds to these counts.
##
##   [S, best] = dagk.greedy_search ("search", S, report)
##   [S, best] = dagk.greedy_search ("search", S, report, G, count)
## Hill climbing or tabu search (opts.method) from the state's graphs; with G and count (one
## sample: a restart), from G changed first by count random allowed moves (fewer when fewer are
## allowed), drawn with rand () from the caller's stream. best.G (n x n x k), best.nodeScore and
## best.score (1 x k) are each sample's best graph met, before dagk.orient_ties. report ([] for
## none) is called as report (steps, searching, scores) after every step: the steps taken, the
## samples still searching and the scores of those that moved.
##
##   [dags, scores, families] = dagk.greedy_search ("samples", data, index, opts, report)
## The graph each sample (index as above) gives from the start graph, turned as every learner
## turns its graph (dagk.orient_ties, on the sample's own records), with its score: dags n x n x k
## logical, scores 1 x k, families the number scored. The bootstrap and cross-validation learn
## this way, and the order sampler's candidate parents take a climb's graph so.
##
## The rules, once for every sample: the move of the largest score change, and of the changes
## within dagk.score_tolerance of it the first in the order add, delete, reverse, then by the
## lower-numbered parent, then child; hill climbing stops when no move gains more than rounding;
## tabu search makes the best move that is not tabu (an edge changed in the last opts.tabu_length
## moves, unless the move beats the best graph seen; the least bad tabu move when all are) until
## opts.tabu_steps moves bring no better graph. For each node the state keeps the score of its
## family and of every family one edge away (-Inf where the lists or the parent limit forbid that
## move), so a move scores again only the one or two nodes it changed, in one familyScores call
## for all samples, or takes them from a cache of the parent sets met before. Acyclicity is kept
## with each graph's reachability, updated after every move, so no move is tried that would
## close a cycle.
##
## The samples' columns sit side by side in one records x (n k) matrix, sample g's variable j in
## column (g - 1) n + j, and the steps are array operations over all samples at once. Where that
## form costs more than it saves on one sample, the engine takes the cheaper one: the
## reachability after a deletion is found again for the changed rows only (one sample) rather than
## by squaring the graphs (many).
function varargout = greedy_search (what, varargin)
  switch (what)
    case "start"
      varargout{1} = start_state (varargin{:});
    case "search"
      [varargout{1:2}] = search (varargin{:});
    case "samples"
      [varargout{1:3}] = samples (varargin{:});
    otherwise
      error ("dagkernels:greedy_search:internal", "greedy_search: no such call: %s", dagk.value_text (what));
  endswitch
endfunction

function S = start_state (data, index, opts, G)
  if (nargin < 4)
    G = opts.whitelist;
    if (! isempty (opts.start))
      G |= opts.start;
    endif
  endif
  n = columns (data);
  if (isempty (index))
    k = 1;
    S.data = data;
  else
    k = columns (index);
    S.data = stack_samples (data, index, opts.arity);
  endif
  S.n = n;
  S.k = k;
  S.opts = opts;
  S.arity = repmat (opts.arity, 1, k);
  S.families = 0;
  S.hits = 0;
  S.moveList = zeros (0, 4);
  S.G = repmat (logical (full (G)), [1, 1, k]);
  S.R = repmat (closures (S.G(:, :, 1)), [1, 1, k]);
  S.nodeScore = zeros (1, n, k);
  S.around = -Inf (n, n, k);
  ## The cache: per node of each sample (at (g - 1) n + j), the parent sets met (as text) and,
  ## column by column, the node's family score and its `around` column under each. Tabu search
  ## and restarts come back to most of them. Enough sets per node for that, few enough that all
  ## samples' caches stay within about 100 MB of doubles.
  kCacheDoubles = 1.25e7;
  S.cacheLimit = min (1000, max (4, floor (kCacheDoubles / (n * (n + 1) * k))));
  S.cacheKeys = repmat ({{}}, 1, n * k);
  S.cacheValues = repmat ({zeros(n + 1, 0)}, 1, n * k);
  [cols, reps] = ndgrid (1:n, 1:k);
  S = rescore (S, cols(:)', reps(:)');
endfunction

function [S, best] = search (S, report, from, count)
  if (nargin > 2)
    S = perturb (S, from, count);
  endif
  n = S.n;
  k = S.k;
  opts = S.opts;
  isTabu = strcmp (opts.method, "tabu");
  bestG = S.G;
  bestNodeScore = S.nodeScore;
  bestScore = total (S, 1:k);
  active = true (1, k);
  step = zeros (1, k);
  sinceBest = zeros (1, k);
  if (isTabu)
    lastChanged = -Inf (n, n, k);
  endif
  steps = 0;
  while (any (active))
    A = find (active);
    now = total (S, A);
    tolNow = dagk.score_tolerance (now);
    tolBest = dagk.score_tolerance (bestScore(A));
    [add, del, rev] = move_deltas (S, A);
    if (isTabu)
      addAll = add;
      delAll = del;
      revAll = rev;
      ## A tabu edge may still move when the move beats the best graph seen.
      tabu = (reshape (step(A), 1, 1, []) - lastChanged(:, :, A)) <= opts.tabu_length;
      tabu = tabu | permute (tabu, [2, 1, 3]);
      beats = reshape (bestScore(A) - now + tolBest, 1, 1, []);
      add(tabu & add <= beats) = -Inf;
      del(tabu & del <= beats) = -Inf;
      rev(tabu & rev <= beats) = -Inf;
    endif
    [kind, i, j, gain] = best_moves (add, del, rev, tolNow);
    if (isTabu && any (gain == -Inf))
      ## Every allowed move is tabu (few variables, or lists that leave few moves): the least
      ## bad of them keeps the search going rather than ending it early.
      stuck = find (gain == -Inf);
      [kind(stuck), i(stuck), j(stuck), gain(stuck)] = ...
        best_moves (addAll(:, :, stuck), delAll(:, :, stuck), revAll(:, :, stuck),
                    tolNow(stuck));
    endif
    stop = gain == -Inf | (! isTabu & gain <= tolNow);
    if (any (stop))
      active(A(stop)) = false;
      A = A(! stop);
      if (isempty (A))
        break;
      endif
      kind = kind(! stop);
      i = i(! stop);
      j = j(! stop);
      tolBest = tolBest(! stop);
    endif
    S = apply_moves (S, A, kind, i, j);
    flip = kind == 3;
    S = rescore (S, [j, i(flip)], [A, A(flip)]);
    step(A) += 1;
    if (isTabu)
      lastChanged(sub2ind ([n, n, k], i, j, A)) = step(A);
    endif
    now = total (S, A);
    if (k == 1)
      S.moveList(end+1, :) = [kind, i, j, now];
    endif
    better = now > bestScore(A) + tolBest;
    won = A(better);
    bestG(:, :, won) = S.G(:, :, won);
    bestNodeScore(:, :, won) = S.nodeScore(:, :, won);
    bestScore(won) = now(better);
    sinceBest(won) = 0;
    lost = A(! better);
    sinceBest(lost) += 1;
    if (isTabu)
      active(lost(sinceBest(lost) >= opts.tabu_steps)) = false;
    else
      active(lost) = false;
    endif
    steps += 1;
    if (! isempty (report))
      report (steps, nnz (active), now);
    endif
  endwhile
  best = struct ("G", bestG, "nodeScore", bestNodeScore, "score", bestScore);
endfunction

function [dags, scores, families] = samples (data, index, opts, report)
  S = start_state (data, index, opts);
  [S, best] = search (S, report);
  dags = best.G;
  scores = best.score;
  for g = 1:S.k
    if (! isempty (index))
      sample = data(index(:, g), :);
    else
      sample = data;
    endif
    [dags(:, :, g), perNode] = dagk.orient_ties (best.G(:, :, g), sample, opts,
                                                 best.nodeScore(1, :, g));
    scores(g) = sum (perNode);
  endfor
  families = S.families;
endfunction

## One sample's state moved to the graph G changed by `count` random allowed moves, with the
## changed nodes scored again once at the end: the moves' legality needs only the graph, its
## reachability and the lists, not the scores.
function S = perturb (S, G, count)
  n = S.n;
  touched = any (xor (G, S.G), 1);
  S.G = G;
  S.R = closures (G);
  for m = 1:count
    [add, del, rev] = legal_moves (S);
    moves = [find(add); n * n + find(del); 2 * n * n + find(rev)];
    if (isempty (moves))
      break;
    endif
    at = moves(1 + floor (rand () * numel (moves)));
    kind = floor ((at - 1) / (n * n)) + 1;
    [i, j] = ind2sub ([n, n], at - (kind - 1) * n * n);
    S = apply_moves (S, 1, kind, i, j);
    touched(j) = true;
    touched(i) |= kind == 3;
  endfor
  S = rescore (S, find (touched), ones (1, nnz (touched)));
endfunction

## The moves one sample's graph allows, as n x n logical masks: add(i, j) adding i -> j, del(i, j)
## deleting it, rev(i, j) reversing it (the edge j -> i added to i's family).
function [add, del, rev] = legal_moves (S)
  T = toggles (S.G, 1:S.n, S.opts);
  [addOk, revOk] = acyclic (S.G, S.R);
  add = T & addOk;
  del = T & S.G;
  rev = revOk & T & T';
endfunction

## Which parents of node cols(p) may be added or removed (column p of g, n x P: its parents):
## a parent not whitelisted may go, a node not blacklisted may come while the parent limit allows.
function ok = toggles (g, cols, opts)
  [n, P] = size (g);
  ok = (g & ! opts.whitelist(:, cols)) ...
       | (! g & ! opts.blacklist(:, cols) & sum (g, 1) < opts.max_parents);
  ok(sub2ind ([n, P], cols, 1:P)) = false;
endfunction

## The moves that keep graphs G (n x n x k, reachability R) acyclic: adding i -> j closes a cycle
## when j already reaches i (and a reverse edge is a reversal's move); reversing i -> j, when
## another path leads from i to j, through a child of i that reaches j. Only the edges need that
## test: G's rows of each edge's parent against R's columns of its child, gathered for all.
function [addOk, revOk] = acyclic (G, R)
  [n, ~, k] = size (G);
  addOk = ! (G | permute (G | R, [2, 1, 3]));
  revOk = G;
  e = find (G);
  if (! isempty (e))
    [ei, ej, eg] = ind2sub ([n, n, k], e);
    rowsG = reshape (permute (G, [1, 3, 2]), n * k, n);     # row i + (g - 1) n: G(i, :, g)
    colsR = reshape (permute (R, [2, 3, 1]), n * k, n);     # row j + (g - 1) n: R(:, j, g)'
    longer = any (rowsG(ei + (eg - 1) * n, :) & colsR(ej + (eg - 1) * n, :), 2);
    revOk(e(longer)) = false;
  endif
endfunction

## The choice of move for every sample at once (a column of the n x n x k arrays each): the
## largest score change, and of the changes within tol (1 x k) of it the first in the order add,
## delete, reverse, then by the lower-numbered parent i, then child j. kind is 1 add, 2 delete,
## 3 reverse; gain is -Inf for a sample with no allowed move.
function [kind, i, j, gain] = best_moves (add, del, rev, tol)
  [n, ~, k] = size (add);
  nn = n * n;
  ## Transposed, each graph's elements run through i first, then j: the order of the rule.
  if (k == 1)
    X = [add.'(:); del.'(:); rev.'(:)];
  else
    X = [reshape(permute (add, [2, 1, 3]), nn, k); reshape(permute (del, [2, 1, 3]), nn, k);
         reshape(permute (rev, [2, 1, 3]), nn, k)];
  endif
  top = max (X, [], 1);
  [~, first] = max (X >= top - tol, [], 1);
  gain = X(first + (0:k-1) * 3 * nn);
  kind = floor ((first - 1) / nn) + 1;
  e = first - 1 - (kind - 1) * nn;
  i = floor (e / n) + 1;
  j = e - (i - 1) * n + 1;
endfunction

## The records x (n k) matrix of the samples side by side, in the narrowest integer class that
## holds the arities (familyScores reads any numeric class; the copy is k times the data).
function X = stack_samples (data, index, arity)
  n = columns (data);
  [N, k] = size (index);
  top = max (arity);
  if (top <= intmax ("uint8"))
    cls = "uint8";
  elseif (top <= intmax ("uint16"))
    cls = "uint16";
  else
    cls = "double";
  endif
  X = cast (data, cls);
  X = reshape (permute (reshape (X(index(:), :), N, k, n), [1, 3, 2]), N, n * k);
endfunction

## The network score of samples A (1 x numel (A)), the family scores summed in node order.
function s = total (S, A)
  s = reshape (sum (S.nodeScore(1, :, A), 2), 1, []);
endfunction

## Reachability (R(a, b, .): a directed path from a to b) of DAGs, n x n x k, by squaring: each
## pass doubles the length of the paths covered. All k graphs at once, as the blocks of one
## sparse block-diagonal matrix; the products count paths, and only their being nonzero is kept.
function R = closures (G)
  [n, ~, k] = size (G);
  B = spones (blocks (G));
  while (true)
    next = spones (B + B * B);
    if (nnz (next) == nnz (B))
      break;
    endif
    B = next;
  endwhile
  R = unblocks (B, n, k);
endfunction

## One graph's reachability R after an edge out of node i is deleted (G without it): only i and
## the nodes that reached it may reach less, and their rows are found again from the rows of
## their children outside that set (unchanged), one path length more per pass.
function R = reach_after_deletion (G, R, i)
  from = R(:, i);
  from(i) = true;
  base = G(from, :) | (double (G(from, ! from)) * double (R(! from, :)) > 0);
  inner = double (G(from, from));
  rows = base;
  while (true)
    next = base | (inner * double (rows) > 0);
    if (nnz (next) == nnz (rows))
      break;
    endif
    rows = next;
  endwhile
  R(from, :) = rows;
endfunction

## The n x n x k logical array M as one sparse (n k) x (n k) block-diagonal matrix.
function B = blocks (M)
  [n, ~, k] = size (M);
  [i, j, g] = ind2sub ([n, n, k], find (M));
  B = sparse (i + (g - 1) * n, j + (g - 1) * n, 1, n * k, n * k);
endfunction

## The nonzero pattern of the blocks of B as an n x n x k logical array.
function M = unblocks (B, n, k)
  [bi, bj] = find (B);
  g = floor ((bi - 1) / n) + 1;
  M = false (n, n, k);
  M(sub2ind ([n, n, k], bi - (g - 1) * n, bj - (g - 1) * n, g)) = true;
endfunction

## One move on each sample A(m): kind(m) 1 adds i(m) -> j(m), 2 deletes it, 3 reverses it, with
## the reachability following: after an addition of a -> b everything that reached a (and a) now
## reaches everything b reached (and b); after a deletion it is found again (a reversal being a
## deletion, then an addition).
function S = apply_moves (S, A, kind, i, j)
  n = S.n;
  ## Sample a's element (r, c) of G and R is at base(a) + (c - 1) n + r.
  base = (A - 1) * n * n;
  S.G(base + (j - 1) * n + i) = false;
  cut = kind != 1;
  if (any (cut))
    if (S.k == 1)
      S.R = reach_after_deletion (S.G, S.R, i);
    else
      S.R(:, :, A(cut)) = closures (S.G(:, :, A(cut)));
    endif
  endif
  ## The additions: i -> j itself, or j -> i for a reversal.
  grow = kind != 2;
  if (any (grow))
    a = A(grow);
    p = i(grow);
    c = j(grow);
    turn = kind(grow) == 3;
    p(turn) = j(grow)(turn);
    c(turn) = i(grow)(turn);
    m = numel (a);
    at = base(grow);
    S.G(at + (c - 1) * n + p) = true;
    from = S.R(:, p + (a - 1) * n);
    from(p + (0:m-1) * n) = true;
    to = S.R(at + c + (0:n-1)' * n);
    to(c + (0:m-1) * n) = true;
    S.R(:, :, a) |= reshape (from, n, 1, m) & reshape (to, 1, n, m);
  endif
endfunction

## The score change of every move of samples A, n x n x numel (A) each: add(i, j, .) for adding
## i -> j, del for deleting it, rev for reversing it; -Inf where the move is not allowed or would
## close a cycle.
function [add, del, rev] = move_deltas (S, A)
  D = S.around(:, :, A) - S.nodeScore(1, :, A);
  G = S.G(:, :, A);
  [addOk, revOk] = acyclic (G, S.R(:, :, A));
  add = D;
  add(! addOk) = -Inf;
  del = D;
  del(! G) = -Inf;
  rev = -Inf (size (D));
  Dt = permute (D, [2, 1, 3]);
  rev(revOk) = D(revOk) + Dt(revOk);
endfunction

## Scores again the families of node cols(p) of sample reps(p), for every p: its own family and
## those one edge away, in one familyScores call for the nodes the cache does not know in their
## present parent set; in a few calls when they are so many (the first round: every node of
## every sample) that their n x families masks would pass kMaskCells.
function S = rescore (S, cols, reps)
  kMaskCells = 2e7;
  chunk = max (1, floor (kMaskCells / (S.n * S.n)));
  for first = 1:chunk:numel (cols)
    part = first:min (numel (cols), first + chunk - 1);
    S = rescore_some (S, cols(part), reps(part));
  endfor
endfunction

function S = rescore_some (S, cols, reps)
  n = S.n;
  at = (reps - 1) * n + cols;
  keys = cellstr (char (S.G(:, at)' + "0"));
  known = false (1, numel (at));
  for p = 1:numel (at)
    k = find (strcmp (keys{p}, S.cacheKeys{at(p)}), 1);
    if (! isempty (k))
      v = S.cacheValues{at(p)}(:, k);
      S.nodeScore(at(p)) = v(1);
      S.around(:, at(p)) = v(2:end);
      known(p) = true;
    endif
  endfor
  S.hits += nnz (known);
  cols = cols(! known);
  reps = reps(! known);
  at = at(! known);
  keys = keys(! known);
  P = numel (at);
  if (P == 0)
    return;
  endif
  g = S.G(:, at);
  ok = toggles (g, cols, S.opts);
  [toggled, pair] = find (ok);
  toggled = toggled(:)';
  pair = pair(:)';
  M = numel (pair);
  ## The pairs' own families, then one per allowed move: a parent added or removed.
  F = [g, g(:, pair)];
  flip = sub2ind (size (F), toggled, P + (1:M));
  F(flip) = ! F(flip);
  owner = [1:P, pair];
  width = max ([0, sum(F, 1)]);
  parents = sort (F .* (1:n)', 1, "descend");
  parents = parents(1:width, :)';
  parents += (parents > 0) .* ((reps(owner)' - 1) * n);
  child = at(owner)';
  scores = familyScores (S.data, S.arity, child, parents, S.opts.score, S.opts.ess);
  S.families += numel (scores);
  S.nodeScore(at) = scores(1:P);
  col = -Inf (n, P);
  col(ok) = scores(P+1:end);
  S.around(:, at) = col;
  for p = find (cellfun ("numel", S.cacheKeys(at)) < S.cacheLimit)
    S.cacheKeys{at(p)}{end+1} = keys{p};
    S.cacheValues{at(p)}(:, end+1) = [scores(p); col(:, p)];
  endfor
endfunction

%!error <greedy_search: no such call: "climb"> dagk.greedy_search ("climb")

%!test
%! ## Three samples side by side against learn_dag on each: a chain with a copied column (two
%! ## directions that score the same, turned to the lower-numbered parent) and a lone variable.
%! rand ("state", 2);
%! u = rand (400, 4);
%! a = 1 + (u(:, 1) < 0.4);
%! b = 1 + (u(:, 2) < 0.1 + 0.8 * (a == 2));
%! data = [b, a, a, 1 + (u(:, 4) < 0.5)];
%! index = 1 + floor (rand (400, 3) * 400);
%! for method = {"hill-climb", "tabu"}
%!   [~, opts] = dagk.learn_options ("boot_strength", data, {"method"}, "method", method{1});
%!   [dags, scores, families] = dagk.greedy_search ("samples", data, index, opts, []);
%!   for g = 1:3
%!     [dag, info] = learn_dag (data(index(:, g), :), "method", method{1}, "arity", opts.arity);
%!     assert (dags(:, :, g), dag);
%!     assert (scores(g), info.score);
%!   endfor
%!   assert (families > 0);
%! endfor

## The rules written the slow way: every neighbour of the graph made and checked whole (the
## lists, the parent limit, a cycle by powers of the graph) and its changed families scored on
## their own. G0 is the start graph; with count, first that many random legal moves, drawn as
## the engine draws them (adds, then deletions, then reversals, each by child, then parent).
%!function [best, moves, G] = reference_search (data, opts, G0, count)
%!  n = columns (data);
%!  fam = @(H, j) familyScores (data, opts.arity, j, [find(H(:, j))', 0], opts.score, opts.ess);
%!  G = G0;
%!  for m = 1:count
%!    list = zeros (0, 3);
%!    for kind = 1:3
%!      for j = 1:n
%!        for i = 1:n
%!          if (! isempty (neighbour (G, kind, i, j, opts)))
%!            list(end+1, :) = [kind, i, j];
%!          endif
%!        endfor
%!      endfor
%!    endfor
%!    if (isempty (list))
%!      break;
%!    endif
%!    pick = list(1 + floor (rand () * rows (list)), :);
%!    G = neighbour (G, pick(1), pick(2), pick(3), opts);
%!  endfor
%!  s = arrayfun (@(j) fam (G, j), 1:n);
%!  isTabu = strcmp (opts.method, "tabu");
%!  best = G;
%!  bestScore = sum (s);
%!  last = -Inf (n);
%!  step = 0;
%!  since = 0;
%!  moves = zeros (0, 4);
%!  while (true)
%!    now = sum (s);
%!    tolBest = dagk.score_tolerance (bestScore);
%!    all = zeros (0, 5);                                 # kind, i, j, gain, allowed by tabu
%!    for kind = 1:3
%!      for i = 1:n
%!        for j = 1:n
%!          H = neighbour (G, kind, i, j, opts);
%!          if (isempty (H))
%!            continue;
%!          endif
%!          gain = fam (H, j) - s(j);
%!          if (kind == 3)
%!            gain += fam (H, i) - s(i);
%!          endif
%!          tabu = isTabu && min (step - last(i, j), step - last(j, i)) <= opts.tabu_length;
%!          all(end+1, :) = [kind, i, j, gain, ! tabu || gain > bestScore - now + tolBest];
%!        endfor
%!      endfor
%!    endfor
%!    pool = all(all(:, 5) == 1, :);
%!    if (isempty (pool))
%!      pool = all;
%!    endif
%!    if (isempty (pool))
%!      break;
%!    endif
%!    top = max (pool(:, 4));
%!    m = pool(find (pool(:, 4) >= top - dagk.score_tolerance (now), 1), :);
%!    if (! isTabu && m(4) <= dagk.score_tolerance (now))
%!      break;
%!    endif
%!    G = neighbour (G, m(1), m(2), m(3), opts);
%!    s = arrayfun (@(j) fam (G, j), 1:n);
%!    step += 1;
%!    last(m(2), m(3)) = step;
%!    moves(end+1, :) = [m(1:3), sum(s)];
%!    if (sum (s) > bestScore + tolBest)
%!      best = G;
%!      bestScore = sum (s);
%!      since = 0;
%!    else
%!      since += 1;
%!      if (! isTabu || since >= opts.tabu_steps)
%!        break;
%!      endif
%!    endif
%!  endwhile
%!endfunction

## The graph G after move kind (1 add, 2 delete, 3 reverse i -> j), [] when the move is not
## allowed: a loop, an edge there (to add) or not (to remove), the lists, the limit, a cycle.
%!function H = neighbour (G, kind, i, j, opts)
%!  H = [];
%!  n = rows (G);
%!  if (i == j || (kind == 1 && (G(i, j) || G(j, i))) || (kind > 1 && ! G(i, j)))
%!    return;
%!  endif
%!  K = G;
%!  K(i, j) = kind == 1;
%!  K(j, i) |= kind == 3;
%!  R = K;
%!  for t = 1:n
%!    R |= (double (R) * double (K)) > 0;
%!  endfor
%!  if (! any (K(:) & opts.blacklist(:)) && all (K(:) >= opts.whitelist(:))
%!      && all (sum (K, 1) <= opts.max_parents) && ! any (diag (R)))
%!    H = K;
%!  endif
%!endfunction

%!test
%! ## The engine on one sample against the slow rules, move for move: hill climbing, tabu search
%! ## and a restart's random moves, on record sets with chains of dependence (deletions and
%! ## reversals that change the reachability), a copied column (ties), lists and parent limits.
%! ## Then the same samples side by side, each as it goes alone.
%! for seed = 1:6
%!   rand ("state", seed);
%!   n = 4 + mod (seed, 3);
%!   N = 150 + 50 * seed;
%!   arity = 2 + floor (rand (1, n) * 2);
%!   data = 1 + floor (rand (N, n) .* arity);
%!   for v = 2:n
%!     copy = rand (N, 1) < 0.7;
%!     data(copy, v) = min (arity(v), data(copy, v - 1 - (v > 2 && rand () < 0.5)));
%!   endfor
%!   data(:, n + 1) = data(:, 1);
%!   arity(n + 1) = arity(1);
%!   B = rand (n + 1) < 0.1;
%!   B(logical (eye (n + 1))) = false;
%!   W = false (n + 1);
%!   if (mod (seed, 2))
%!     W(2, 3) = true;
%!     B(2, 3) = false;
%!   endif
%!   for method = {"hill-climb", "tabu"}
%!     [~, opts] = dagk.learn_options ("t", data, {"method", "max_parents", "blacklist",
%!                                     "whitelist", "tabu_length", "tabu_steps"}, "method",
%!                                     method{1}, "max_parents", 1 + mod (seed, 3), "blacklist",
%!                                     B, "whitelist", W, "tabu_length", 3, "tabu_steps", 8);
%!     S = dagk.greedy_search ("start", data, [], opts);
%!     [S, best] = dagk.greedy_search ("search", S, []);
%!     [refBest, refMoves] = reference_search (data, opts, W, 0);
%!     assert (S.moveList, refMoves);
%!     assert (best.G, refBest);
%!     rand ("state", seed);
%!     moves = rows (S.moveList);
%!     [S, again] = dagk.greedy_search ("search", S, [], best.G, n);
%!     rand ("state", seed);
%!     [refBest, refMoves] = reference_search (data, opts, best.G, n);
%!     assert (S.moveList(moves+1:end, :), refMoves);
%!     assert (again.G, refBest);
%!     index = 1 + floor (rand (N, 3) * N);
%!     side = dagk.greedy_search ("start", data, index, opts);
%!     [~, sideBest] = dagk.greedy_search ("search", side, []);
%!     for g = 1:3
%!       [~, alone] = dagk.greedy_search ("search",
%!                                        dagk.greedy_search ("start", data(index(:, g), :), [],
%!                                                            opts), []);
%!       assert (sideBest.G(:, :, g), alone.G);
%!       assert (sideBest.score(g), alone.score);
%!     endfor
%!   endfor
%! endfor
