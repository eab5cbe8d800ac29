## [C, info] = dagk.ges_search (data, opts, given)
## Greedy equivalence search from the class of the whitelist, under options parsed by
## dagk.learn_options (arity, score, ess, max_parents, blacklist, whitelist, tabu_length,
## tabu_steps, verbose; given lists the names of the options given, as dagk.learn_options spells
## them, for this search's defaults): the
## forward phase (Insert), the backward phase (Delete) and the turning phase, again while the
## turning phase improves the score. learn_ges and learn_dag's "ges" method share it.
##
## Each phase keeps, per node y, the list of its operators (every operator changes y's family)
## with their score changes; after a move only the nodes whose neighbourhood it changed (an edge
## at the node or at one of its neighbours, before or after) have their lists made again, all in
## one familyScores call. The clique conditions are part of making a list; the path conditions,
## which depend on the whole graph, are checked on the best operator when it is chosen.
function [C, info] = ges_search (data, opts, given)
  clock0 = tic ();
  if (nargin < 3)
    given = {};
  endif
  ## One move between classes changes the edges of several node pairs, and a tabu list of
  ## learn_dag's length lets the search fall back into the class it left.
  kTabuLength = 30;
  if (! any (strcmpi ("tabu_length", given)))
    opts.tabu_length = kTabuLength;
  endif
  ## By default the tabu phase's moves without a better class follow what the search finds
  ## (see auto_steps); [] marks that.
  if (! any (strcmpi ("tabu_steps", given)))
    opts.tabu_steps = [];
  endif
  ## No parent limit unless one is given: a limit the data do not call for keeps the search
  ## from the class the score prefers wherever a node has more parents.
  if (! any (strcmpi ("max_parents", given)))
    opts.max_parents = Inf;
  endif
  [N, n] = size (data);
  ## Records times pairs of variables: above this the search takes seconds.
  kLongWork = 1e8;
  report = dagk.progress_line ("ges", opts.verbose, N * n * n > kLongWork);
  ## Ties are broken in the order of the columns' ranks (dagk.column_keys), taken from their
  ## values: the search runs on the columns in that order and its results are put back.
  [data, opts, back] = dagk.in_rank_order (data, opts);
  order = zeros (1, n);
  order(back) = 1:n;
  C = dagk.dag_to_cpdag (opts.whitelist, "ges_search");
  score = sum (dagk.family_scores_of (dagk.cpdag_extension (C, "ges_search"), data, opts));
  info = struct ("score", [], "node_scores", [], "dag", [], "moves", struct ("insert", 0,
                 "delete", 0, "turn", 0, "tabu", 0), "move_list", zeros (0, 4), "rounds", 0,
                 "families_scored", 0, "time", struct ("forward", 0, "backward", 0,
                 "turning", 0, "tabu", 0, "total", 0));
  phases = {"insert", "forward"; "delete", "backward"; "turn", "turning"};
  ## Each round after the first needs the turning or tabu phase to have raised the score, so
  ## rounds end; this bounds them all the same.
  kMaxRounds = 20;
  ## The operator lists of each kind, kept from phase to phase with the class they were made
  ## for, so that a phase makes again only the lists of nodes whose neighbourhood has changed.
  made = struct ();
  for round = 1:kMaxRounds
    info.rounds = round;
    movesBefore = rows (info.move_list);
    for p = 1:rows (phases)
      clock1 = tic ();
      [C, score, list, scored, made] = run_phase (phases(p, 1), C, score, data, opts, false,
                                                  made);
      info.moves.(phases{p, 1}) += rows (list);
      info.move_list = [info.move_list; list];
      info.families_scored += scored;
      info.time.(phases{p, 2}) += toc (clock1);
      dagk.progress_line (report, clock1, "round %d, %s phase: %d moves, score %.8g", round,
                     phases{p, 2}, rows (list), score);
    endfor
    turned = rows (list) > 0;
    improved = false;
    ## A tabu phase starts again only from a class the other phases have moved from since:
    ## from the same class it would take the same moves.
    moved = rows (info.move_list) > movesBefore;
    tabuOpts = opts;
    if (isempty (opts.tabu_steps))
      tabuOpts.tabu_steps = auto_steps (rows (info.move_list) - movesBefore);
    endif
    if (! turned && moved && tabuOpts.tabu_steps > 0)
      clock1 = tic ();
      before = score;
      [C, score, list, scored, made] = run_phase (phases(:, 1)', C, score, data, tabuOpts, true,
                                                  made);
      improved = score > before;
      info.moves.tabu += rows (list);
      info.move_list = [info.move_list; list];
      info.families_scored += scored;
      info.time.tabu += toc (clock1);
      dagk.progress_line (report, clock1, "round %d, tabu phase: %d moves kept, score %.8g",
                     round, rows (list), score);
    endif
    if (! turned && ! improved)
      break;
    endif
  endfor
  dag = extension (C, opts);
  info.node_scores = dagk.family_scores_of (dag, data, opts);
  info.node_scores = info.node_scores(back);
  info.score = sum (info.node_scores);
  info.dag = dag(back, back);
  C = C(back, back);
  info.move_list(:, 2:3) = reshape (order(info.move_list(:, 2:3)), [], 2);
  info.time.total = toc (clock0);
endfunction

## The tabu phase's moves without a better class, by default: as many as half the moves the
## phases before it made in its round, at least kLeast and at most kMost. A search that found
## little (a few variables, a class of few edges) looks little further; every better class the
## phase finds gives it that many moves again.
function steps = auto_steps (moves)
  kLeast = 2;
  kMost = 20;
  steps = min (kMost, max (kLeast, ceil (moves / 2)));
endfunction

## A DAG of the class C that respects both lists: no blacklisted edge, every whitelisted edge as
## required; [] when the class has none. The class's compelled edges must agree with the lists;
## its undirected edges are directed as the lists require, and the graph so directed must still
## have an extension (Dor and Tarsi's method finds one whenever one exists) of the same class:
## directing them may not add a v-structure.
function dag = extension (C, opts)
  dag = [];
  D = C & ! C';
  if (any ((D & opts.blacklist)(:)) || any ((D' & opts.whitelist)(:)))
    return;
  endif
  U = C & C';
  P = C;
  P(U & opts.whitelist') = false;
  P(U & opts.blacklist) = false;
  try
    dag = dagk.cpdag_extension (P, "ges_search");
  catch err
    if (! strcmp (err.identifier, "dagkernels:ges_search:no_extension"))
      rethrow (err);
    endif
    return;
  end_try_catch
  if (! isequal (P, C) && ! isequal (dagk.dag_to_cpdag (dag, "ges_search"), C))
    dag = [];
  endif
endfunction

## Moves of the given kinds. Greedy (tabu false): the best valid move while it raises the
## score. Tabu: the best valid move even when it lowers the score, a node pair just changed being
## tabu for opts.tabu_length moves unless the move beats the best class seen, until
## opts.tabu_steps moves bring no better class; C is then the best class seen, and list the
## moves that led to it.
function [C, score, list, scored, made] = run_phase (kinds, C, score, data, opts, tabu, made)
  n = columns (data);
  nk = numel (kinds);
  lists = cell (1, nk);
  ## Per kind and node, the best gain among the operators not set aside, and where it is.
  nodeBest = -Inf (nk, n);
  nodeAt = zeros (nk, n);
  stale = false (nk, n);
  for kk = 1:nk
    if (isfield (made, kinds{kk}))
      lists{kk} = made.(kinds{kk}).lists;
      stale(kk, :) = touched (kinds{kk}, made.(kinds{kk}).C, C);
      for y = 1:n
        [nodeBest(kk, y), nodeAt(kk, y)] = best_of (lists{kk}(y));
      endfor
    else
      lists{kk} = struct ("x", cell (1, n), "sets", [], "which", [], "delta", [], "key", [],
                          "bad", []);
      stale(kk, :) = true;
    endif
  endfor
  list = zeros (0, 4);
  scored = 0;
  codes = cellfun (@(k) find (strcmp (k, {"insert", "delete", "turn"})), kinds);
  best = struct ("C", C, "score", score, "moves", 0);
  lastChanged = -Inf (n);
  step = 0;
  sinceBest = 0;
  ## What a move's check needs beyond the operator (see attempt).
  ctx = struct ("data", data, "opts", opts, "score", score, "equivalent",
                ! strcmp (opts.score, "k2"), "lists",
                any (opts.blacklist(:)) || any (opts.whitelist(:)));
  while (true)
    for kk = 1:nk
      ys = find (stale(kk, :));
      [lists{kk}, count] = make_ops (kinds{kk}, C, ys, lists{kk}, data, opts);
      scored += count;
      for y = ys
        lists{kk}(y).bad = false (size (lists{kk}(y).delta));
        [nodeBest(kk, y), nodeAt(kk, y)] = best_of (lists{kk}(y));
      endfor
    endfor
    ## Gains below this are rounding: the two directions of one edge, say, score the same.
    tol = dagk.score_tolerance (score);
    ctx.score = score;
    if (tabu)
      [C2, kk, y, x, gain, lists] = pick_tabu (kinds, lists, C, n, step, lastChanged, opts,
                                               best.score - score + tol, ctx);
    else
      [C2, kk, y, x, gain, lists, nodeBest, nodeAt] = pick_greedy (kinds, lists, nodeBest,
                                                                   nodeAt, C, tol, ctx);
    endif
    if (isempty (C2))
      break;
    endif
    score += gain;
    step += 1;
    list(end+1, :) = [codes(kk), x, y, score];
    for kk = 1:nk
      stale(kk, :) = touched (kinds{kk}, C, C2);
    endfor
    C = C2;
    if (tabu)
      lastChanged(x, y) = step;
      if (score > best.score + tol)
        best = struct ("C", C, "score", score, "moves", step);
        sinceBest = 0;
      else
        sinceBest += 1;
        if (sinceBest >= opts.tabu_steps)
          break;
        endif
      endif
    endif
  endwhile
  for kk = 1:nk
    made.(kinds{kk}) = struct ("lists", lists{kk}, "C", C);
  endfor
  if (tabu)
    C = best.C;
    score = best.score;
    list = list(1:best.moves, :);
  endif
endfunction

## The nodes whose operator lists of a kind a change from class C to C2 makes stale: those
## with a changed edge and their neighbours before and after; for turns, whose sets Sx are
## cliques among a neighbour's neighbours, also the neighbours of those.
function stale = touched (kind, C, C2)
  changed = any (C != C2, 1) | any (C != C2, 2)';
  A1 = C | C';
  A2 = C2 | C2';
  stale = changed | any (A1(changed, :), 1) | any (A2(changed, :), 1);
  if (strcmp (kind, "turn"))
    stale |= any (A1(stale, :), 1) | any (A2(stale, :), 1);
  endif
endfunction

## The best gain of one node's operators that are not set aside, and its place (0 for none).
function [g, at] = best_of (o)
  d = o.delta;
  d(o.bad) = -Inf;
  if (isempty (d))
    g = -Inf;
    at = 0;
  else
    [g, at] = max (d);
  endif
endfunction

## Operator k of node y's list of kind kk: the class it leads to, or [] when it is not valid
## or leaves the class as it is (a covered edge turned), and then it is set aside.
## With lists, the class must have a DAG that respects them (extension); where the score is not
## score-equivalent (K2), the move's gain is that of the class's score (its extension's), and
## a greedy move (greedy true) must raise that by more than tol, so that every greedy move
## raises one function of the class and no search can cycle.
function [C2, x, lists, gain] = attempt (kinds, lists, kk, y, k, C, ctx, greedy, tol)
  o = lists{kk}(y);
  x = o.x(k);
  gain = o.delta(k);
  S = o.sets(o.which(k), :);
  C2 = [];
  ## The clique conditions hold by construction; the path conditions are checked now.
  if (strcmp (kinds{kk}, "delete") || dagk.ges_valid (kinds{kk}, C, x, y, S))
    C2 = dagk.ges_apply (kinds{kk}, C, x, y, S);
    if (isequal (C2, C))
      C2 = [];
    endif
  endif
  if (! isempty (C2) && (ctx.lists || ! ctx.equivalent))
    dag = extension (C2, ctx.opts);
    if (isempty (dag))
      C2 = [];
    elseif (! ctx.equivalent)
      gain = sum (dagk.family_scores_of (dag, ctx.data, ctx.opts)) - ctx.score;
      if (greedy && ! (gain > tol))
        C2 = [];
      endif
    endif
  endif
  if (isempty (C2))
    lists{kk}(y).bad(k) = true;
  endif
endfunction

## The best valid operator that raises the score by more than tol. An operator found invalid
## is set aside (its path condition depends on the whole graph) until its node's operators are
## made again, or until no other operator is left: then all are looked at once more.
function [C2, kk, y, x, gain, lists, nodeBest, nodeAt] = pick_greedy (kinds, lists, nodeBest,
                                                                      nodeAt, C, tol, ctx)
  C2 = [];
  x = 0;
  looked = false;
  while (true)
    ## The first of equal gains wins: the lowest-numbered y (then the list's order).
    [gain, at] = max (nodeBest(:));
    if (isempty (gain) || ! (gain > tol))
      if (looked)
        break;
      endif
      looked = true;
      for kk = 1:numel (kinds)
        for y = find (arrayfun (@(o) any (o.bad), lists{kk}))
          lists{kk}(y).bad(:) = false;
          [nodeBest(kk, y), nodeAt(kk, y)] = best_of (lists{kk}(y));
        endfor
      endfor
      continue;
    endif
    [kk, y] = ind2sub (size (nodeBest), at);
    [C2, x, lists, gain] = attempt (kinds, lists, kk, y, nodeAt(kk, y), C, ctx, true, tol);
    if (! isempty (C2))
      return;
    endif
    [nodeBest(kk, y), nodeAt(kk, y)] = best_of (lists{kk}(y));
  endwhile
endfunction

## The best valid operator that is not tabu (or beats the best class by more than `beats`).
## Operators found invalid are set aside until their node's operators are made again.
function [C2, kk, y, x, gain, lists] = pick_tabu (kinds, lists, C, n, step, lastChanged, opts,
                                                  beats, ctx)
  nk = numel (kinds);
  delta = cell (nk, 1);
  xs = cell (nk, 1);
  sizes = zeros (n, nk);
  for kk = 1:nk
    delta{kk} = vertcat (lists{kk}.delta);
    xs{kk} = vertcat (lists{kk}.x);
    sizes(:, kk) = arrayfun (@(o) numel (o.delta), lists{kk});
  endfor
  owner = repelem (repmat ((1:n)', nk, 1), sizes(:));
  kindOf = repelem ((1:nk)', sum (sizes, 1)');
  offsets = cumsum ([0; sizes(:)]);
  first = reshape (offsets(1:end-1), n, nk);
  delta = vertcat (delta{:});
  xs = vertcat (xs{:});
  for kk = 1:nk
    bad = vertcat (lists{kk}.bad);
    delta(offsets(1 + (kk - 1) * n) + find (bad)) = -Inf;
  endfor
  C2 = [];
  kk = y = x = 0;
  gain = -Inf;
  if (isempty (delta))
    return;
  endif
  last = max (lastChanged(sub2ind ([n, n], xs, owner)), lastChanged(sub2ind ([n, n], owner, xs)));
  delta((step - last) <= opts.tabu_length & delta <= beats) = -Inf;
  while (true)
    ## The first of equal gains wins: the first kind, the lowest-numbered y, the list's order.
    [gain, at] = max (delta);
    if (gain == -Inf)
      C2 = [];
      return;
    endif
    kk = kindOf(at);
    y = owner(at);
    [C2, x, lists, gain] = attempt (kinds, lists, kk, y, at - first(y, kk), C, ctx, false, 0);
    if (! isempty (C2))
      return;
    endif
    delta(at) = -Inf;
  endwhile
endfunction

## The subsets of k nodes (logical rows over them) with at most maxSize members, the smaller
## first and in nchoosek order within a size; sizes are added while the count stays within
## kMaxSubsets.
function sets = subsets (k, maxSize)
  kMaxSubsets = 1024;
  ## The same few (k, size) pairs come back at every move: made once per session.
  persistent made;
  if (isempty (made))
    made = {};
  endif
  top = min (k, maxSize);
  if (k + 1 <= rows (made) && top + 1 <= columns (made) && ! isempty (made{k + 1, top + 1}))
    sets = made{k + 1, top + 1};
    return;
  endif
  sets = false (1, k);
  for s = 1:top
    if (rows (sets) + nchoosek (k, s) > kMaxSubsets)
      break;
    endif
    c = nchoosek (1:k, s);
    block = false (rows (c), k);
    block(sub2ind (size (block), repmat ((1:rows (c))', 1, s), c)) = true;
    sets = [sets; block];
  endfor
  made{k + 1, top + 1} = sets;
endfunction

## Rows of node masks to the parent lists familyScores takes, padded with 0.
function P = padded (F)
  counts = sum (F, 2);
  P = zeros (rows (F), max ([counts; 0]));
  [c, r] = find (F');
  if (! isempty (r))
    starts = cumsum ([1; counts(1:end-1)]);
    k = (1:numel (r))' - starts(r) + 1;
    P(sub2ind (size (P), r, k)) = c;
  endif
endfunction

## The rows of `local` (subsets of the nodes idx) that, with the nodes `plus`, are cliques of
## the adjacency A; as rows of n-masks without `plus`.
function rows_ = clique_rows (A, idx, local, n, plus)
  all_ = [idx, plus];
  M = A(all_, all_);
  M(1:numel (all_) + 1:end) = true;
  k = numel (idx);
  with = [local, true(rows (local), numel (plus))];
  ## A set is a clique when none of its members misses another member.
  bad = any ((double (with) * double (! M)) > 0 & with, 2);
  rows_ = false (nnz (! bad), n);
  rows_(:, idx) = local(! bad, :);
endfunction

## One number per operator for its family: the parents without x (rows of base) and x, as
## digits in base n + 1 of the sorted node numbers; NaN where that many digits would not be
## exact in a double, so that such operators are scored each time.
function key = family_keys (base, xs, n)
  P = padded (base);
  digits = columns (P) + 1;
  if ((n + 1) ^ digits >= flintmax ())
    key = NaN (rows (base), 1);
    return;
  endif
  key = [P, xs] * ((n + 1) .^ (0:digits - 1))';
endfunction

## Refuses, through the memory policy (dagk.memory_fits), a node's operator list of `count`
## operators that the system could not hold: per operator its family and sets (up to 3 n
## logicals, with the copies made while they are gathered and scored) and five numbers. Without a
## parent limit a node with many neighbours that form cliques can have about 1024 sets times
## its candidates (and a turn 1024 sets of each end's neighbours): that is where it could grow.
function fits_lists (count, n)
  kBytesPerNode = 6;
  kBytesPerOperator = 40;
  need = count * (kBytesPerNode * n + kBytesPerOperator);
  if (! dagk.memory_fits (need))
    [~, free] = dagk.memory_fits (need);
    dagk.fail ("ges", "memory",
               "a node's %d operators over %d variables need about %.1f GB of memory; %.1f GB is available (give a smaller \"max_parents\")",
               count, n, need / 2^30, free / 2^30);
  endif
endfunction

## Makes the operator lists of the nodes ys again. For each y: x (the other node of each
## operator), sets (the candidate sets T, H or S as rows of n-masks), which (each operator's row
## of sets), delta (the score change).
function [ops, count] = make_ops (kind, C, ys, ops, data, opts)
  n = columns (data);
  D = C & ! C';
  U = C & C';
  A = C | C';
  black = opts.blacklist;
  white = opts.whitelist;
  maxp = opts.max_parents;
  child = cell (numel (ys), 1);
  fams = cell (numel (ys), 1);
  todo = cell (numel (ys), 1);
  for c = 1:numel (ys)
    y = ys(c);
    Pa = D(:, y)';
    N = U(y, :);
    Nidx = find (N);
    k = numel (Nidx);
    xs = zeros (0, 1);
    which = zeros (0, 1);
    base = false (0, n);
    extra = zeros (0, 1);
    switch (kind)
      case "insert"
        room = maxp - sum (Pa) - 1;
        cand = ! A(y, :) & ! black(:, y)';
        cand(y) = false;
        cands = find (cand)';
        if (room < 0 || isempty (cands))
          sets = false (0, n);
        else
          ## T: neighbours of y that may become its parents.
          allowedT = ! black(Nidx, y)' & ! white(y, Nidx);
          local = subsets (k, room);
          local = local(! any (local & ! allowedT, 2), :);
          NA = A(cands, Nidx);
          nNA = sum (NA, 2);
          nonadj = ! A(Nidx, Nidx);
          nonadj(1:k + 1:end) = false;
          sets = false (rows (local), n);
          sets(:, Nidx) = local;
          for s = 1:rows (local)
            T = local(s, :);
            ok = nNA + sum (T) <= room & ! any (NA(:, T), 2);
            if (k > 1)
              B = NA | T;
              ok &= ! any ((double (B) * nonadj) > 0 & B, 2);
            endif
            m = nnz (ok);
            fits_lists (numel (xs) + m, n);
            F = Pa(ones (m, 1), :);
            F(:, Nidx) |= NA(ok, :) | T;
            xs = [xs; cands(ok)];
            which = [which; s * ones(m, 1)];
            base = [base; F];
          endfor
        endif
      case "delete"
        cands = find ((Pa | N) & ! white(:, y)' & ! white(y, :));
        sets = false (0, n);
        for x = cands
          NAidx = find (N & A(x, :));
          if (isempty (NAidx))
            H = false (1, 0);
          else
            ## H: the edges to y (and from x) it directs must be allowed; what H leaves of NA
            ## must be a clique.
            allowedH = ! black(y, NAidx) & ! white(NAidx, y)' ...
                       & ! (U(x, NAidx) & (black(x, NAidx) | white(NAidx, x)'));
            H = subsets (numel (NAidx), Inf);
            H = H(! any (H & ! allowedH, 2), :);
            M = A(NAidx, NAidx);
            M(1:numel (NAidx) + 1:end) = true;
            rest = ! H;
            H = H(! any ((double (rest) * double (! M)) > 0 & rest, 2), :);
          endif
          m = rows (H);
          fits_lists (numel (xs) + m, n);
          block = false (m, n);
          block(:, NAidx) = H;
          F = Pa | (N & A(x, :));
          F(x) = false;
          F = F(ones (m, 1), :);
          F(:, NAidx) &= ! H;
          xs = [xs; x * ones(m, 1)];
          which = [which; rows(sets) + (1:m)'];
          sets = [sets; block];
          base = [base; F];
        endfor
      case "turn"
        ## y -> x (or y - x) of a DAG of the class turned into x -> y: in that DAG, Sy of y's
        ## neighbours point into y and Sx of x's into x (y's other neighbours are its children,
        ## as are x's); the operator's set is the row [Sy, Sx].
        room = maxp - sum (Pa) - 1;
        cands = find ((D(y, :) | N) & ! black(:, y)' & ! white(y, :));
        sets = false (0, 2 * n);
        xside = false (0, n);
        if (room >= 0 && ! isempty (cands))
          allowedS = ! black(Nidx, y)' & ! white(y, Nidx);
          local = subsets (k, room);
          local = local(! any (local & ! allowedS, 2), :);
          ySetsAll = clique_rows (A, Nidx, local, n, []);
          for x = cands
            undirected = N(x);
            ySets = ySetsAll;
            if (undirected)
              ySets = ySets(! ySets(:, x), :);
            endif
            Nx = find (U(x, :));
            Nx = Nx(Nx != y);
            if (isempty (Nx))
              xSets = false (1, n);
            else
              xSets = clique_rows (A, Nx, subsets (numel (Nx), Inf), n, y(undirected));
            endif
            a = rows (ySets);
            b = rows (xSets);
            fits_lists (numel (xs) + a * b, n);
            pairs = [ySets(repmat (1:a, 1, b), :), xSets(kron (1:b, ones (1, a)), :)];
            if (undirected)
              ## A neighbour of both points into both or out of both: into y alone would close
              ## x -> w -> y -> x, into x alone would leave the path y -> w -> x.
              common = U(x, :) & N;
              pairs = pairs(all (pairs(:, common) == pairs(:, n + find (common)), 2), :);
              ## A covered edge (x's parents are y's and y) turns within the class: no move.
              covered = all ((Pa | pairs(:, 1:n)) == (D(:, x)' | pairs(:, n + 1:end)), 2);
              pairs = pairs(! covered, :);
            endif
            m = rows (pairs);
            xs = [xs; x * ones(m, 1)];
            which = [which; rows(sets) + (1:m)'];
            sets = [sets; pairs];
            base = [base; Pa | pairs(:, 1:n)];
            Px = D(:, x)';
            Px(y) = true;
            xside = [xside; Px | pairs(:, n + 1:end)];
          endfor
        endif
    endswitch
    m = numel (xs);
    ## Operators met before with the same family (the parents without x, and x) keep their
    ## score change; the turn's also depends on x's family, and is scored each time.
    key = family_keys (base, xs, n);
    if (strcmp (kind, "turn"))
      key(:) = NaN;
    endif
    delta = NaN (m, 1);
    old = ops(y).key;
    if (m > 0 && ! isempty (old) && ! isnan (old(1)) && ! isnan (key(1)))
      [sortedOld, order] = sort (old);
      j = lookup (sortedOld, key, "m");
      hit = j > 0;
      delta(hit) = ops(y).delta(order(j(hit)));
    else
      hit = false (m, 1);
    endif
    need = find (! hit)(:);
    with = base(need, :);
    with(sub2ind (size (with), (1:numel (need))', xs(need))) = true;
    without = base(need, :);
    fam = [with; without];
    kid = y * ones (2 * numel (need), 1);
    if (strcmp (kind, "turn"))
      ## x loses the parent y: its family before and after the turn.
      after = xside(need, :);
      after(:, y) = false;
      fam = [fam; after; xside(need, :)];
      kid = [kid; xs(need); xs(need)];
    endif
    ops(y).x = xs;
    ops(y).sets = sets;
    ops(y).which = which;
    ops(y).key = key;
    ops(y).delta = delta;
    todo{c} = need;
    child{c} = kid;
    fams{c} = fam;
  endfor
  allChild = vertcat (child{:});
  if (isempty (allChild))
    scores = zeros (0, 1);
  else
    scores = familyScores (data, opts.arity, allChild, padded (vertcat (fams{:})),
                           opts.score, opts.ess);
  endif
  count = numel (scores);
  at = 0;
  for c = 1:numel (ys)
    y = ys(c);
    need = todo{c};
    m = numel (need);
    sWith = scores(at + (1:m));
    sWithout = scores(at + m + (1:m));
    at += 2 * m;
    if (strcmp (kind, "delete"))
      ops(y).delta(need) = sWithout - sWith;
    else
      ops(y).delta(need) = sWith - sWithout;
    endif
    if (strcmp (kind, "turn"))
      ops(y).delta(need) += scores(at + (1:m)) - scores(at + m + (1:m));
      at += 2 * m;
    endif
  endfor
endfunction

%!function [data, opts] = collider (N, varargin)
%!  ## 1 -> 3 <- 2: two fair coins, the third an "or" of them with one value in ten flipped.
%!  rand ("seed", 3);
%!  a = rand (N, 1) < 0.5;
%!  b = rand (N, 1) < 0.5;
%!  c = xor (a | b, rand (N, 1) < 0.1);
%!  data = 1 + [a, b, c];
%!  allowed = {"arity", "score", "ess", "max_parents", "blacklist", "whitelist", ...
%!             "tabu_length", "tabu_steps", "verbose"};
%!  [data, opts] = dagk.learn_options ("learn_ges", data, allowed, varargin{:});
%!endfunction

%!test
%! ## Many records of a collider: its class, both edges compelled, whichever score.
%! for score = {"bdeu", "bic", "k2"}
%!   [data, opts] = collider (4000, "score", score{1});
%!   [C, info] = dagk.ges_search (data, opts);
%!   assert (isequal (C, logical ([0 0 1; 0 0 1; 0 0 0])), score{1});
%!   assert (info.dag, C);
%!   assert (info.moves.insert >= 2);
%!   assert (info.score, sum (info.node_scores));
%!   assert (info.score, score_dag (info.dag, data, "score", score{1}), 1e-9 * abs (info.score));
%!   ## The score followed move by move is the class's, where all DAGs of a class score alike
%!   ## (k2 scores them apart).
%!   if (! strcmp (score{1}, "k2"))
%!     assert (info.move_list(end, 4), info.score, 1e-9 * abs (info.score));
%!   endif
%! endfor

%!test
%! ## The same records with the nodes renumbered: the class renumbered.
%! [data, opts] = collider (4000);
%! p = [3 1 2];
%! opts.arity = opts.arity(p);
%! C = dagk.ges_search (data(:, p), opts);
%! want = logical ([0 0 1; 0 0 1; 0 0 0]);
%! assert (C, want(p, p));

%!test
%! ## A blacklisted edge stays out; the class is searched from the whitelist's, and the DAG
%! ## directs the whitelisted edge as required even where the class leaves it undirected.
%! black = false (3);
%! black(1, 3) = black(3, 1) = true;
%! [data, opts] = collider (4000, "blacklist", black);
%! [C, info] = dagk.ges_search (data, opts);
%! assert (! C(1, 3) && ! C(3, 1));
%! assert (C(2, 3) || C(3, 2));
%! white = false (3);
%! white(3, 2) = true;
%! [data, opts] = collider (200, "whitelist", white, "max_parents", 1);
%! [C, info] = dagk.ges_search (data, opts, {"whitelist", "max_parents"});
%! assert (info.dag(3, 2) && ! info.dag(2, 3));
%! assert (all (sum (info.dag, 1) <= 1));
%! assert (cpdag (info.dag), C);

%!test
%! ## Records with a single value per column: nothing to gain, the empty class in one round.
%! [data, opts] = dagk.learn_options ("learn_ges", ones (50, 4), {"verbose"});
%! [C, info] = dagk.ges_search (data, opts);
%! assert (C, false (4));
%! assert (info.rounds, 1);
%! assert (rows (info.move_list), 0);
