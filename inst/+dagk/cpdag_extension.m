## dag = dagk.cpdag_extension (C, caller)
## [dag, forced] = dagk.cpdag_extension (C, caller, "repair")
## A consistent extension of the partially directed graph C (full logical n x n, no loop;
## checked by the caller), as pdag_to_dag describes it; a graph with none is refused in caller's
## name (no_extension), naming the nodes that could not be placed. With "repair", a graph with
## none still gets a DAG of its skeleton that keeps every directed edge of C (as long as those
## have no cycle): where no node qualifies, the sink that placing adds the fewest v-structures to
## (pairs of its neighbours left, one of them undirected, not adjacent to each other; the
## lowest-numbered on a tie) is placed all the same, and forced counts such placements.
##
## Dor and Tarsi's (1992) rule in rounds: a node still in the graph with no directed edge out to
## another such node (a sink) whose undirected neighbours are each adjacent to all its other
## neighbours (it qualifies) takes its undirected edges as incoming and leaves. In a round where
## some sinks have no undirected edge, those alone leave; otherwise the qualifying sinks leave,
## the lowest-numbered first, each unless it is adjacent to one already leaving. A sink that
## qualifies keeps qualifying as others leave (its constraints only shrink), so each node is
## checked again only when a neighbour leaves, with counts of its edges to the nodes left: the
## cost follows the edges, not n per round.
function [dag, forced] = cpdag_extension (C, caller, mode)
  repair = nargin > 2 && strcmp (mode, "repair");
  forced = 0;
  n = rows (C);
  ## The graph as lists of neighbours (columns of sparse matrices): undirected, adjacent, and
  ## the tails of the directed edges into each node. Nothing below costs n per round but the
  ## search for the nodes that leave.
  Cs = sparse (C);
  Ct = Cs';
  [ui, uj] = find (Cs & Ct);
  [ai, aj] = find (Cs | Ct);
  [di, dj] = find (Cs - (Cs & Ct));
  ui = ui(:)'; uj = uj(:)'; ai = ai(:)'; aj = aj(:)'; di = di(:)'; dj = dj(:)';
  uFirst = cumsum ([1, accumarray(uj(:), 1, [n 1])']);
  aFirst = cumsum ([1, accumarray(aj(:), 1, [n 1])']);
  dFirst = cumsum ([1, accumarray(dj(:), 1, [n 1])']);
  left = true (1, n);
  out = accumarray (di(:), 1, [n 1])';   # directed edges out to nodes left
  und = uFirst(2:end) - uFirst(1:end-1);  # undirected edges to nodes left
  ok = false (1, n);                      # sinks that qualify
  for x = find (out == 0)
    ok(x) = qualifies (C, ui(uFirst(x):uFirst(x + 1) - 1), ai(aFirst(x):aFirst(x + 1) - 1), left);
  endfor
  free = out == 0 & und == 0;
  ## Each undirected edge is directed once, into the end that leaves first.
  addedTail = zeros (1, numel (ui) / 2);
  addedHead = zeros (1, numel (ui) / 2);
  added = 0;
  nLeft = n;
  while (nLeft > 0)
    if (any (free))
      gone = find (free);
    else
      gone = [];
      near = false (1, n);
      for x = find (ok)
        if (! near(x))
          gone(end+1) = x;
          near(ai(aFirst(x):aFirst(x + 1) - 1)) = true;
        endif
      endfor
      if (isempty (gone) && repair && any (left & out == 0))
        gone = cheapest_sink (C, find (left & out == 0), left);
        forced += 1;
      endif
      if (isempty (gone))
        dagk.fail (caller, "no_extension",
                   "C has no consistent extension: nodes %s cannot be ordered without a cycle or a new v-structure",
                   strjoin (arrayfun (@num2str, find (left), "UniformOutput", false), ", "));
      endif
      for x = gone
        nb = ui(uFirst(x):uFirst(x + 1) - 1);
        nb = nb(left(nb));
        addedTail(added + 1:added + numel (nb)) = nb;
        addedHead(added + 1:added + numel (nb)) = x;
        added += numel (nb);
      endfor
    endif
    left(gone) = false;
    nLeft -= numel (gone);
    ok(gone) = false;
    free(gone) = false;
    ## The counts of the nodes next to those that left, node by node (a node next to two of
    ## them loses two), and the nodes whose sink test may have changed.
    again = zeros (1, 0);
    for g = gone
      t = di(dFirst(g):dFirst(g + 1) - 1);
      out(t) -= 1;
      u = ui(uFirst(g):uFirst(g + 1) - 1);
      und(u) -= 1;
      touched = [t, u];
      touched = touched(left(touched));
      free(touched) = out(touched) == 0 & und(touched) == 0;
      again = [again, ai(aFirst(g):aFirst(g + 1) - 1)];
    endfor
    again = sort (again);
    again = again([true(1, ! isempty (again)), diff(again) != 0]);
    again = again(left(again) & out(again) == 0 & ! ok(again));
    for x = again
      ok(x) = qualifies (C, ui(uFirst(x):uFirst(x + 1) - 1), ai(aFirst(x):aFirst(x + 1) - 1), left);
    endfor
  endwhile
  dag = false (n);
  dag(sub2ind ([n n], [di, addedTail(1:added)], [dj, addedHead(1:added)])) = true;
endfunction

## Of the sinks xs, the one whose placing adds the fewest v-structures: pairs of its neighbours
## still in the graph, at least one of them joined to it by an undirected edge, that are not
## adjacent to each other (two directed edges in already make no new one); the first on a tie.
function x = cheapest_sink (C, xs, left)
  cost = zeros (size (xs));
  for k = 1:numel (xs)
    nb = find ((C(xs(k), :) | C(:, xs(k))') & left);
    und = C(xs(k), nb) & C(nb, xs(k))';
    M = ! (C(nb, nb) | C(nb, nb)');
    M(1:numel (nb) + 1:end) = false;
    M(! und, ! und) = false;
    cost(k) = nnz (M) / 2;
  endfor
  [~, k] = min (cost);
  x = xs(k);
endfunction

## Whether each undirected neighbour of x still in the graph (of nbU) is adjacent to every other
## node adjacent to x still in the graph (of nbA).
function q = qualifies (C, nbU, nbA, left)
  Nx = nbU(left(nbU));
  Ax = nbA(left(nbA));
  B = C(Nx, Ax) | C(Ax, Nx)';
  B(Nx(:) == Ax) = true;
  q = all (B(:));
endfunction

%!test
%! ## 1 - 2 - 3 becomes a chain or a fork, never the collider.
%! C = false (3); C(1, 2) = C(2, 1) = true; C(2, 3) = C(3, 2) = true;
%! dag = dagk.cpdag_extension (C, "f");
%! assert (dag | dag', C);
%! assert (! (dag(1, 2) && dag(3, 2)));
%!error <f: C has no consistent extension: nodes 1, 2, 3> dagk.cpdag_extension (logical ([0 1 0; 0 0 1; 1 0 0]), "f")

## A four-cycle of undirected edges has no consistent extension: refused, or with "repair" a DAG
## of its skeleton in which one node takes two parents (one new v-structure).
%!test
%! C = logical ([0 1 0 1; 1 0 1 0; 0 1 0 1; 1 0 1 0]);
%! try
%!   dagk.cpdag_extension (C, "f");
%!   error ("dagkernels:test:not_refused", "a graph without an extension was extended");
%! catch err
%!   assert (err.identifier, "dagkernels:f:no_extension");
%! end_try_catch
%! [dag, forced] = dagk.cpdag_extension (C, "f", "repair");
%! assert (dag | dag', C);
%! assert (forced, 1);
%! assert (nnz (sum (dag, 1) == 2), 1);
%! assert (isempty (dagk.find_cycle (dag)));
