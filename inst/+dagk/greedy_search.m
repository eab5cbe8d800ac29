## [dags, scores, families] = dagk.greedy_search (data, index, opts, report)
## Greedy search (hill climbing or tabu search from the start graph, without restarts) on many
## samples of one data set at once: the graph learn_dag (sample, ...) finds on each, with far
## fewer and larger familyScores calls.
##
## index is m x G, column g the m record numbers of sample g (drawn with replacement, or a subset); opts the options as
## dagk.learn_options parses them (method "hill-climb" or "tabu", restarts 0, arity that of the
## whole data). The samples' columns sit side by side in one matrix of records x (n G), sample g's
## variable j in column (g - 1) n + j, so that one familyScores call scores the families every
## sample's step needs, spread over the threads; the steps themselves are array operations over
## all samples. Each sample follows learn_dag's rules move for move (the same scores, the same
## choice among equal gains, the same stopping rules), so the graphs are the ones learn_dag gives
## on each sample, turned at the end as learn_dag turns them (dagk.orient_ties). report (optional) is called as report (steps, searching) after every step.
##
## dags is n x n x G logical, scores 1 x G (each graph's score on its own sample), families the
## number of families scored.
function [dags, scores, families] = greedy_search (data, index, opts, report)
  if (nargin < 4)
    report = [];
  endif
  n = columns (data);
  G = columns (index);
  S.n = n;
  S.data = stack_samples (data, index, opts.arity);
  S.arity = repmat (opts.arity, 1, G);
  S.families = 0;
  start = opts.whitelist;
  if (! isempty (opts.start))
    start |= opts.start;
  endif
  S.G = repmat (start, [1, 1, G]);
  S.R = repmat (closures (start), [1, 1, G]);
  S.nodeScore = zeros (1, n, G);
  S.around = -Inf (n, n, G);
  ## The cache, as learn_dag keeps one: per node of each sample (at (g - 1) n + j), the parent
  ## sets met (as text) and, column by column, the node's family score and its `around` column
  ## under each. Tabu search comes back to most of them. Enough sets per node for that, few
  ## enough that all samples' caches stay within about 100 MB of doubles.
  kCacheDoubles = 1.25e7;
  S.cacheLimit = min (1000, max (4, floor (kCacheDoubles / (n * (n + 1) * G))));
  S.cacheKeys = repmat ({{}}, 1, n * G);
  S.cacheValues = repmat ({zeros(n + 1, 0)}, 1, n * G);
  [cols, reps] = ndgrid (1:n, 1:G);
  S = rescore (S, cols(:)', reps(:)', opts);

  isTabu = strcmp (opts.method, "tabu");
  bestG = S.G;
  bestNodeScore = S.nodeScore;
  bestScore = total (S, 1:G);
  active = true (1, G);
  step = zeros (1, G);
  sinceBest = zeros (1, G);
  if (isTabu)
    lastChanged = -Inf (n, n, G);
  endif
  steps = 0;
  while (any (active))
    A = find (active);
    now = total (S, A);
    [add, del, rev] = move_deltas (S, A);
    if (isTabu)
      addAll = add;
      delAll = del;
      revAll = rev;
      ## A tabu edge may still move when the move beats the best graph seen.
      tabu = (reshape (step(A), 1, 1, []) - lastChanged(:, :, A)) <= opts.tabu_length;
      tabu = tabu | permute (tabu, [2, 1, 3]);
      beats = reshape (bestScore(A) - now + tolerance (bestScore(A)), 1, 1, []);
      add(tabu & add <= beats) = -Inf;
      del(tabu & del <= beats) = -Inf;
      rev(tabu & rev <= beats) = -Inf;
    endif
    [kind, i, j, gain] = best_moves (add, del, rev, tolerance (now));
    if (isTabu && any (gain == -Inf))
      ## Every allowed move is tabu: the least bad of them keeps the search going.
      stuck = find (gain == -Inf);
      [kind(stuck), i(stuck), j(stuck), gain(stuck)] = ...
        best_moves (addAll(:, :, stuck), delAll(:, :, stuck), revAll(:, :, stuck),
                    tolerance (now(stuck)));
    endif
    stop = gain == -Inf | (! isTabu & gain <= tolerance (now));
    active(A(stop)) = false;
    A = A(! stop);
    kind = kind(! stop);
    i = i(! stop);
    j = j(! stop);
    if (isempty (A))
      break;
    endif
    S = apply_moves (S, A, kind, i, j);
    flip = kind == 3;
    S = rescore (S, [j, i(flip)], [A, A(flip)], opts);
    step(A) += 1;
    if (isTabu)
      lastChanged(sub2ind (size (lastChanged), i, j, A)) = step(A);
    endif
    now = total (S, A);
    better = now > bestScore(A) + tolerance (bestScore(A));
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
      report (steps, nnz (active));
    endif
  endwhile
  ## learn_dag's last step: each edge whose two directions score the same turned to point from
  ## the lower-numbered node, on the replicate's own sample.
  dags = bestG;
  scores = bestScore;
  for g = 1:G
    [dags(:, :, g), perNode] = dagk.orient_ties (bestG(:, :, g), data(index(:, g), :), opts,
                                                 bestNodeScore(1, :, g));
    scores(g) = sum (perNode);
  endfor
  families = S.families;
endfunction

## learn_dag's choice of move, for every sample at once (a column of the n x n x G arrays each):
## the largest score change, and of the changes within tol (rounding, per sample) of it the first
## in the order add, delete, reverse, then by the lower-numbered parent i, then child j. kind is
## 1 add, 2 delete, 3 reverse; gain is -Inf for a sample with no allowed move.
function [kind, i, j, gain] = best_moves (add, del, rev, tol)
  n = rows (add);
  nn = n * n;
  k = size (add, 3);
  X = [reshape(add, nn, k); reshape(del, nn, k); reshape(rev, nn, k)];
  top = max ([X; -Inf(1, k)], [], 1);
  near = X >= top - tol;
  near(:, top == -Inf) = false;
  ## The few moves near the top of each sample, ranked by the rule: kind, then i, then j.
  [r, c] = find (near);
  kindOf = floor ((r - 1) / nn);
  e = r - 1 - kindOf * nn;
  rank = kindOf * nn + mod (e, n) * n + floor (e / n);
  first = accumarray (c(:), rank(:) + 1, [k, 1], @min)' - 1;
  kind = floor (first / nn) + 1;
  i = floor ((first - (kind - 1) * nn) / n) + 1;
  j = first - (kind - 1) * nn - (i - 1) * n + 1;
  gain = -Inf (1, k);
  some = top > -Inf;
  gain(some) = X(sub2ind (size (X), (kind(some) - 1) * nn + (j(some) - 1) * n + i(some),
                          find (some)));
  kind(! some) = 1;
  i(! some) = j(! some) = 1;
endfunction

## The records x (n G) matrix of the samples side by side, in the narrowest integer class that
## holds the arities (familyScores reads any numeric class; the copy is G times the data).
function X = stack_samples (data, index, arity)
  n = columns (data);
  [N, G] = size (index);
  top = max (arity);
  if (top <= intmax ("uint8"))
    cls = "uint8";
  elseif (top <= intmax ("uint16"))
    cls = "uint16";
  else
    cls = "double";
  endif
  X = cast (data, cls);
  X = reshape (permute (reshape (X(index(:), :), N, G, n), [1, 3, 2]), N, n * G);
endfunction

## The network score of samples A (1 x numel (A)), summed over the nodes in order as learn_dag
## sums it.
function s = total (S, A)
  s = reshape (sum (S.nodeScore(1, :, A), 2), 1, []);
endfunction

## Improvements below this are rounding (learn_dag's rule: BDeu scores a covered edge the same
## both ways, and rounding must not make such a reversal look like progress).
function t = tolerance (score)
  t = 1e-9 * max (1, abs (score));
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

## The n x n x k logical array M as one sparse (n k) x (n k) block-diagonal matrix.
function B = blocks (M)
  [n, ~, k] = size (M);
  [i, j, g] = ind2sub (size (M), find (M));
  B = sparse (i + (g - 1) * n, j + (g - 1) * n, 1, n * k, n * k);
endfunction

## The nonzero pattern of the blocks of B as an n x n x k logical array.
function M = unblocks (B, n, k)
  [bi, bj] = find (B);
  g = floor ((bi - 1) / n) + 1;
  M = false (n, n, k);
  M(sub2ind ([n, n, k], bi - (g - 1) * n, bj - (g - 1) * n, g)) = true;
endfunction

## One move on each sample A(m): kind(m) 1 adds i(m) -> j(m), 2 deletes it, 3 reverses it; the
## reachability follows: after an addition everything that reached i (and i) reaches everything
## j reached (and j); after the others it is found again.
function S = apply_moves (S, A, kind, i, j)
  n = S.n;
  ij = sub2ind (size (S.G), i, j, A);
  ji = sub2ind (size (S.G), j, i, A);
  S.G(ij(kind == 1)) = true;
  S.G(ij(kind != 1)) = false;
  S.G(ji(kind == 3)) = true;
  add = kind == 1;
  if (any (add))
    a = A(add);
    from = S.R(:, sub2ind ([n, numel(S.R) / (n * n)], i(add), a));
    from(sub2ind (size (from), i(add), 1:numel (a))) = true;
    to = S.R(sub2ind (size (S.R), repmat (j(add), n, 1), repmat ((1:n)', 1, numel (a)),
                      repmat (a, n, 1)));
    to(sub2ind (size (to), j(add), 1:numel (a))) = true;
    S.R(:, :, a) |= reshape (from, n, 1, []) & reshape (to, 1, n, []);
  endif
  again = A(! add);
  if (! isempty (again))
    S.R(:, :, again) = closures (S.G(:, :, again));
  endif
endfunction

## The score change of every move of samples A, n x n x numel (A) each: add(i, j, .) for adding
## i -> j, del for deleting it, rev for reversing it; -Inf where the move is not allowed or would
## close a cycle.
function [add, del, rev] = move_deltas (S, A)
  D = S.around(:, :, A) - S.nodeScore(1, :, A);
  G = S.G(:, :, A);
  R = S.R(:, :, A);
  add = D;
  ## Adding i -> j closes a cycle when j already reaches i; a reverse edge is a reversal's move.
  add(G | permute (G | R, [2, 1, 3])) = -Inf;
  del = D;
  del(! G) = -Inf;
  ## Reversing i -> j closes a cycle when another path leads from i to j: through a child of i
  ## that reaches j.
  longer = unblocks (blocks (G) * blocks (R), rows (G), numel (A));
  rev = -Inf (size (D));
  e = G & ! longer;
  Dt = permute (D, [2, 1, 3]);
  rev(e) = D(e) + Dt(e);
endfunction

## Scores again the families of node cols(p) of sample reps(p), for every p: its own family and
## those one edge away, in one familyScores call for the nodes the cache does not know in their
## present parent set; in a few calls when they are so many (the first round: every node of
## every sample) that their n x families masks would pass kMaskCells.
function S = rescore (S, cols, reps, opts)
  kMaskCells = 2e7;
  chunk = max (1, floor (kMaskCells / (S.n * S.n)));
  for first = 1:chunk:numel (cols)
    part = first:min (numel (cols), first + chunk - 1);
    S = rescore_some (S, cols(part), reps(part), opts);
  endfor
endfunction

function S = rescore_some (S, cols, reps, opts)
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
  cols = cols(! known);
  reps = reps(! known);
  at = at(! known);
  keys = keys(! known);
  P = numel (at);
  if (P == 0)
    return;
  endif
  g = S.G(:, at);
  ok = (g & ! opts.whitelist(:, cols)) ...
       | (! g & ! opts.blacklist(:, cols) & sum (g, 1) < opts.max_parents);
  ok(sub2ind ([n, P], cols, 1:P)) = false;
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
  scores = familyScores (S.data, S.arity, child, parents, opts.score, opts.ess);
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
%!   [dags, scores, families] = dagk.greedy_search (data, index, opts);
%!   for g = 1:3
%!     [dag, info] = learn_dag (data(index(:, g), :), "method", method{1}, "arity", opts.arity);
%!     assert (dags(:, :, g), dag);
%!     assert (scores(g), info.score);
%!   endfor
%!   assert (families > 0);
%! endfor
