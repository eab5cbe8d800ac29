## [C, info] = dagk.ges_search (data, opts)
## Greedy equivalence search from the class of the whitelist, under options parsed by
## dagk.learn_options (arity, score, ess, max_parents, blacklist, whitelist, verbose): the
## forward phase (Insert), the backward phase (Delete) and the turning phase, again while the
## turning phase improves the score. learn_ges and learn_dag's "ges" method share it.
##
## Each phase keeps, per node y, the list of its operators (every operator changes y's family)
## with their score changes; after a move only the nodes whose neighbourhood it changed (an edge
## at the node or at one of its neighbours, before or after) have their lists made again, all in
## one familyScores call. The clique conditions are part of making a list; the path conditions,
## which depend on the whole graph, are checked on the best operator when it is chosen.
function [C, info] = ges_search (data, opts)
  clock0 = tic ();
  [N, n] = size (data);
  if (isempty (opts.verbose))
    ## Records times pairs of variables: above this the search takes seconds.
    kLongWork = 1e8;
    opts.verbose = N * n * n > kLongWork;
  endif
  C = cpdag (opts.whitelist);
  score = sum (dagk.family_scores_of (pdag_to_dag (C), data, opts));
  info = struct ("score", [], "node_scores", [], "dag", [], "moves", struct ("insert", 0,
                 "delete", 0, "turn", 0), "move_list", zeros (0, 4), "rounds", 0,
                 "families_scored", 0, "time", struct ("forward", 0, "backward", 0,
                 "turning", 0, "total", 0));
  phases = {"insert", "forward"; "delete", "backward"; "turn", "turning"};
  ## Each round after the first needs a turn to have raised the score, so rounds end; this
  ## bounds them all the same against a score that rounding keeps nudging.
  kMaxRounds = 20;
  for round = 1:kMaxRounds
    info.rounds = round;
    for p = 1:rows (phases)
      clock1 = tic ();
      [C, score, moves, list, scored] = run_phase (phases{p, 1}, C, score, data, opts);
      info.moves.(phases{p, 1}) += moves;
      info.move_list = [info.move_list; list];
      info.families_scored += scored;
      info.time.(phases{p, 2}) += toc (clock1);
      progress (opts, "round %d, %s phase: %d moves, score %.8g", clock1, round, phases{p, 2},
                moves, score);
    endfor
    if (moves == 0)
      break;
    endif
  endfor
  dag = extension (C, opts);
  info.node_scores = dagk.family_scores_of (dag, data, opts);
  info.score = sum (info.node_scores);
  info.dag = dag;
  info.time.total = toc (clock0);
endfunction

function progress (opts, fmt, since, varargin)
  if (opts.verbose)
    printf (["ges: " fmt " (%.2f s)\n"], varargin{:}, toc (since));
    fflush (stdout);
  endif
endfunction

## A DAG of the class that directs the whitelist's edges as required and avoids the
## blacklist's directions where the class allows it; otherwise any DAG of the class.
function dag = extension (C, opts)
  U = C & C';
  P = C;
  P(U & opts.whitelist') = false;
  P(U & opts.blacklist & ! opts.blacklist') = false;
  try
    dag = pdag_to_dag (P);
  catch
    dag = pdag_to_dag (C);
    warning ("dagkernels:ges:whitelist", ...
             "ges: no DAG of the class found directs every whitelisted edge as required");
  end_try_catch
endfunction

## Greedy moves of one kind while the best valid one raises the score.
function [C, score, moves, list, scored] = run_phase (kind, C, score, data, opts)
  n = columns (data);
  ops = struct ("x", cell (1, n), "sets", [], "which", [], "delta", []);
  stale = true (1, n);
  moves = 0;
  list = zeros (0, 4);
  scored = 0;
  kindCode = find (strcmp (kind, {"insert", "delete", "turn"}));
  while (true)
    [ops, count] = make_ops (kind, C, find (stale), ops, data, opts);
    scored += count;
    sizes = arrayfun (@(o) numel (o.delta), ops);
    delta = vertcat (ops.delta);
    owner = repelem ((1:n)', sizes(:));
    first = cumsum ([0, sizes(1:end-1)]);
    ## Gains below this are rounding: the two directions of one edge, say, score the same.
    tol = 1e-9 * max (1, abs (score));
    C2 = [];
    while (! isempty (delta))
      ## The first of equal gains wins: the lowest-numbered y, then the list's order.
      [gain, at] = max (delta);
      if (! (gain > tol))
        break;
      endif
      y = owner(at);
      k = at - first(y);
      o = ops(y);
      x = o.x(k);
      S = o.sets(o.which(k), :);
      ## The clique conditions hold by construction; the path conditions are checked now.
      if (strcmp (kind, "delete") || dagk.ges_valid (kind, C, x, y, S))
        C2 = dagk.ges_apply (kind, C, x, y, S);
      endif
      if (! isempty (C2))
        break;
      endif
      delta(at) = -Inf;
    endwhile
    if (isempty (C2))
      break;
    endif
    score += gain;
    moves += 1;
    list(end+1, :) = [kindCode, x, y, score];
    changed = any (C != C2, 1) | any (C != C2, 2)';
    A1 = C | C';
    A2 = C2 | C2';
    stale = changed | any (A1(changed, :), 1) | any (A2(changed, :), 1);
    C = C2;
  endwhile
endfunction

## The subsets of the nodes `idx` (logical rows over them) with at most maxSize members, the
## smaller first and in nchoosek order within a size; sizes are added while the count stays
## within kMaxSubsets.
function sets = subsets (k, maxSize)
  kMaxSubsets = 1024;
  sets = false (1, k);
  for s = 1:min (k, maxSize)
    if (rows (sets) + nchoosek (k, s) > kMaxSubsets)
      break;
    endif
    c = nchoosek (1:k, s);
    block = false (rows (c), k);
    block(sub2ind (size (block), repmat ((1:rows (c))', 1, s), c)) = true;
    sets = [sets; block];
  endfor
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
            F = repmat (Pa, m, 1);
            F(:, Nidx) |= NA(ok, :) | T;
            xs = [xs; cands(ok)];
            which = [which; repmat(s, m, 1)];
            base = [base; F];
          endfor
        endif
      case "delete"
        cands = find ((Pa | N) & ! white(:, y)' & ! white(y, :));
        sets = false (0, n);
        for x = cands
          NA = N & A(x, :);
          NAidx = find (NA);
          ## H: the edges to y (and from x) it directs must be allowed.
          allowedH = ! black(y, NAidx) & ! white(NAidx, y)' ...
                     & ! (U(x, NAidx) & (black(x, NAidx) | white(NAidx, x)'));
          local = subsets (numel (NAidx), Inf);
          local = local(! any (local & ! allowedH, 2), :);
          for s = 1:rows (local)
            H = false (1, n);
            H(NAidx(local(s, :))) = true;
            rest = NA & ! H;
            idx = find (rest);
            M = A(idx, idx);
            M(1:numel (idx) + 1:end) = true;
            if (! all (M(:)))
              continue;
            endif
            sets(end+1, :) = H;
            F = Pa | rest;
            F(x) = false;
            xs(end+1, 1) = x;
            which(end+1, 1) = rows (sets);
            base(end+1, :) = F;
          endfor
        endfor
      case "turn"
        room = maxp - sum (Pa) - 1;
        cands = find (D(y, :) & ! black(:, y)' & ! white(y, :));
        if (room < 0 || isempty (cands))
          sets = false (0, n);
        else
          allowedS = ! black(Nidx, y)' & ! white(y, Nidx);
          local = subsets (k, room);
          keep = ! any (local & ! allowedS, 2);
          for s = 1:rows (local)
            idx = Nidx(local(s, :));
            M = A(idx, idx);
            M(1:numel (idx) + 1:end) = true;
            keep(s) &= all (M(:));
          endfor
          local = local(keep, :);
          sets = false (rows (local), n);
          sets(:, Nidx) = local;
          for s = 1:rows (local)
            F = Pa | sets(s, :);
            xs = [xs; cands(:)];
            which = [which; repmat(s, numel (cands), 1)];
            base = [base; repmat(F, numel (cands), 1)];
          endfor
        endif
    endswitch
    m = numel (xs);
    with = base;
    with(sub2ind ([m, n], (1:m)', xs)) = true;
    without = base;
    fam = [with; without];
    kid = repmat (y, 2 * m, 1);
    if (strcmp (kind, "turn") && m > 0)
      ## x loses the parent y: its own family before and after, once per x.
      for x = cands
        Px = D(:, x)';
        Qx = Px;
        Qx(y) = false;
        fam = [fam; Qx; Px];
        kid = [kid; x; x];
      endfor
    endif
    ops(y).x = xs;
    ops(y).sets = sets;
    ops(y).which = which;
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
    m = numel (ops(y).x);
    sWith = scores(at + (1:m));
    sWithout = scores(at + m + (1:m));
    at += 2 * m;
    if (strcmp (kind, "delete"))
      ops(y).delta = sWithout - sWith;
    else
      ops(y).delta = sWith - sWithout;
    endif
    if (strcmp (kind, "turn") && m > 0)
      cands = unique (ops(y).x)';
      gainX = zeros (1, n);
      for x = cands
        gainX(x) = scores(at + 1) - scores(at + 2);
        at += 2;
      endfor
      ops(y).delta += gainX(ops(y).x)';
    endif
  endfor
endfunction
