## [dag, perNode, turned] = dagk.orient_ties (dag, data, opts, perNode)
## The graph with every edge whose two directions score the same pointing from the
## lower-ranked node to the higher one, the convention of the learners: the ranks are the
## columns' data keys (dagk.column_keys), so that a permutation of the columns turns the same
## edges; columns equal value for value rank by their number.
##
## An edge i -> j is covered when j's other parents are exactly i's parents; reversing a covered
## edge gives a graph with the same independences, and under a score-equivalent score (BDeu, BIC)
## the same score (Chickering, 1995). Each pass reverses the first covered edge (in rank order)
## that points from a higher-ranked node to a lower one, that the blacklist and whitelist
## allow, and whose reversal changes the score by no more than rounding (dagk.score_tolerance of
## the total); each reversal removes one edge that points down the ranks, so the passes end. No
## cycle can appear: a covered edge is reversible (the same rule). perNode (1 x n, the family
## scores of dag) is updated; turned counts the reversals.
##
## Under a score-equivalent score every DAG of the class scores the same, so the passes start
## from one DAG of the class that depends on the class alone, not on the DAG a search happened to
## end with: the extension of its CPDAG (Dor and Tarsi's rule) that takes the highest-ranked
## node among those that may be a sink each time, so that lower ranks become parents, with the
## lists' directions laid down first; where the lists leave no such DAG of the class, the graph
## as given. Two searches that end in the same class then give the same DAG.
function [dag, perNode, turned] = orient_ties (dag, data, opts, perNode)
  n = rows (dag);
  ## The graph and lists in rank order; families are scored on the columns they name.
  [~, order] = dagk.column_keys (data, opts.arity);
  back = zeros (1, n);
  back(order) = 1:n;
  dag = dag(order, order);
  perNode = perNode(order);
  opts.blacklist = opts.blacklist(order, order);
  opts.whitelist = opts.whitelist(order, order);
  turned = 0;
  if (any (strcmp (opts.score, {"bdeu", "bic"})))
    [canonical, moved] = class_representative (dag, opts);
    if (moved)
      turned = nnz (dag & ! canonical);
      dag = canonical;
      perNode = dagk.family_scores_of (dag(back, back), data, opts);
      perNode = perNode(order);
    endif
  endif
  [dag, perNode, more] = orient_ranked (dag, data, opts, perNode, order);
  turned += more;
  dag = dag(back, back);
  perNode = perNode(back);
endfunction

## The DAG of dag's class that the ranks choose (the graph in rank order, node k of rank k), and
## whether it differs from dag: the CPDAG with the lists' directions laid down, extended by
## sinks of the highest rank first (dagk.cpdag_extension takes the lowest-numbered first, so it
## runs on the ranks reversed); dag itself where no such DAG of the class keeps the lists.
function [canonical, moved] = class_representative (dag, opts)
  n = rows (dag);
  C = dagk.dag_to_cpdag (dag, "orient_ties");
  U = C & C';
  P = C;
  P(U & opts.whitelist') = false;
  P(U & opts.blacklist) = false;
  down = n:-1:1;
  canonical = dag;
  moved = false;
  try
    ext = dagk.cpdag_extension (P(down, down), "orient_ties");
    ext = ext(down, down);
  catch err
    if (! strcmp (err.identifier, "dagkernels:orient_ties:no_extension"))
      rethrow (err);
    endif
    return;
  end_try_catch
  if (isequal (ext, dag) || any ((ext & opts.blacklist)(:)) || any ((opts.whitelist & ! ext)(:))
      || ! isequal (dagk.dag_to_cpdag (ext, "orient_ties"), C))
    return;
  endif
  canonical = ext;
  moved = true;
endfunction

## The passes on the graph in rank order: node k is column order(k) of data.
function [dag, perNode, turned] = orient_ranked (dag, data, opts, perNode, order)
  n = rows (dag);
  turned = 0;
  while (true)
    [pa, ch] = find (dag & tril (true (n), -1));   # edges pa -> ch with pa > ch
    keep = false (size (pa));
    for e = 1:numel (pa)
      i = pa(e);
      j = ch(e);
      others = dag(:, j);
      others(i) = false;
      keep(e) = isequal (others, dag(:, i)) && ! opts.blacklist(j, i) && ! opts.whitelist(i, j);
    endfor
    pa = pa(keep);
    ch = ch(keep);
    if (isempty (pa))
      return;
    endif
    ## Both families after each reversal, in one call: i with j added, then j without i.
    m = numel (pa);
    width = max (1, full (max (sum (dag(:, pa), 1))) + 1);
    P = zeros (2 * m, width);
    for e = 1:m
      p = find (dag(:, pa(e)))';
      P(e, 1:numel (p) + 1) = [p, ch(e)];
      P(m + e, 1:numel (p)) = p;
    endfor
    Q = P;
    Q(P > 0) = order(P(P > 0));
    s = familyScores (data, opts.arity, order([pa; ch])(:), Q, opts.score, opts.ess);
    change = s(1:m) + s(m + 1:end) - perNode(pa)' - perNode(ch)';
    tol = dagk.score_tolerance (sum (perNode));
    e = find (abs (change) <= tol, 1);
    if (isempty (e))
      return;
    endif
    i = pa(e);
    j = ch(e);
    dag(i, j) = false;
    dag(j, i) = true;
    perNode([i, j]) = [s(e), s(m + e)];
    turned += 1;
  endwhile
endfunction

## Three copies of one variable: whatever graph of them, the lower-numbered node is each
## parent; an edge whose reversal would change the score (not covered) stays.
%!test
%! x = [1 2 2 1 2 1 1 2 2 2 1 1]';
%! data = [x x x];
%! opts = struct ("arity", [2 2 2], "score", "bdeu", "ess", 1, "blacklist", false (3),
%!                "whitelist", false (3));
%! g = logical ([0 0 0; 1 0 0; 1 1 0]);                    # 3 -> 2 -> 1, 3 -> 1
%! [h, perNode, turned] = dagk.orient_ties (g, data, opts, dagk.family_scores_of (g, data, opts));
%! assert (h, logical ([0 1 1; 0 0 1; 0 0 0]));
%! assert (turned, 3);
%! assert (perNode, dagk.family_scores_of (h, data, opts), 1e-9);
%! v = logical ([0 0 0; 0 0 0; 1 1 0]);        # 1 <- 3 -> 2: 3 -> 1 turns, then 3 -> 2 may not
%! assert (dagk.orient_ties (v, data, opts, dagk.family_scores_of (v, data, opts)),
%!         logical ([0 0 1; 0 0 0; 0 1 0]));
%! c = logical ([0 0 1; 0 0 1; 0 0 0]);                    # a v-structure: nothing is covered
%! assert (dagk.orient_ties (c, data, opts, dagk.family_scores_of (c, data, opts)), c);

## A reversal the blacklist forbids is not made.
%!test
%! x = [1 2 2 1 2 1 1 2]';
%! opts = struct ("arity", [2 2], "score", "bic", "ess", 1, "blacklist", logical ([0 1; 0 0]),
%!                "whitelist", false (2));
%! g = logical ([0 0; 1 0]);
%! assert (dagk.orient_ties (g, [x x], opts, dagk.family_scores_of (g, [x x], opts)), g);
%! opts.blacklist(:) = false;
%! assert (dagk.orient_ties (g, [x x], opts, dagk.family_scores_of (g, [x x], opts)), g');
