## dag = dagk.cpdag_extension (C, caller)
## A consistent extension of the partially directed graph C (full logical n x n, no loop;
## checked by the caller), as pdag_to_dag describes it; a graph with none is refused in caller's
## name (no_extension), naming the nodes that could not be placed.
##
## Dor and Tarsi's (1992) rule in rounds: a node still in the graph with no directed edge out to
## another such node (a sink) whose undirected neighbours are each adjacent to all its other
## neighbours (it qualifies) takes its undirected edges as incoming and leaves. In a round where
## some sinks have no undirected edge, those alone leave; otherwise the qualifying sinks leave,
## the lowest-numbered first, each unless it is adjacent to one already leaving. A sink that
## qualifies keeps qualifying as others leave (its constraints only shrink), so each node is
## checked again only when a neighbour leaves, with counts of its edges to the nodes left: the
## cost follows the edges, not n per round.
function dag = cpdag_extension (C, caller)
  n = rows (C);
  U = C & C';
  D = C & ! C';
  A = C | C';
  dag = D;
  Us = sparse (U);
  Ds = sparse (D);
  As = sparse (A);
  left = true (1, n);
  out = full (sum (Ds, 2))';     # directed edges out to nodes left
  und = full (sum (Us, 2))';     # undirected edges to nodes left
  ok = false (1, n);             # sinks that qualify
  for x = find (out == 0)
    ok(x) = qualifies (A, Us, As, left, x);
  endfor
  while (any (left))
    free = left & out == 0 & und == 0;
    if (any (free))
      gone = find (free);
    else
      gone = [];
      near = false (1, n);
      for x = find (ok)
        if (! near(x))
          gone(end+1) = x;
          near(find (As(:, x))) = true;
        endif
      endfor
      if (isempty (gone))
        dagk.fail (caller, "no_extension",
                   "C has no consistent extension: nodes %s cannot be ordered without a cycle or a new v-structure",
                   strjoin (arrayfun (@num2str, find (left), "UniformOutput", false), ", "));
      endif
      for x = gone
        dag(find (Us(:, x) & left'), x) = true;
      endfor
    endif
    left(gone) = false;
    ok(gone) = false;
    out -= full (sum (Ds(:, gone), 2))';
    und -= full (sum (Us(:, gone), 2))';
    again = find (any (As(:, gone), 2)' & left & out == 0 & ! ok);
    for x = again
      ok(x) = qualifies (A, Us, As, left, x);
    endfor
  endwhile
endfunction

## Whether each undirected neighbour of x still in the graph is adjacent to every other node
## adjacent to x still in the graph.
function q = qualifies (A, Us, As, left, x)
  Nx = find (Us(:, x) & left');
  Ax = find (As(:, x) & left');
  B = A(Nx, Ax);
  B(Nx == Ax') = true;
  q = all (B(:));
endfunction

%!test
%! ## 1 - 2 - 3 becomes a chain or a fork, never the collider.
%! C = false (3); C(1, 2) = C(2, 1) = true; C(2, 3) = C(3, 2) = true;
%! dag = dagk.cpdag_extension (C, "f");
%! assert (dag | dag', C);
%! assert (! (dag(1, 2) && dag(3, 2)));
%!error <f: C has no consistent extension: nodes 1, 2, 3> dagk.cpdag_extension (logical ([0 1 0; 0 0 1; 1 0 0]), "f")
