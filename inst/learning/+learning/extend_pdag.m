## [dag, left, forced] = learning.extend_pdag (C, repair)
## A consistent extension of the partially directed graph C (the encoding of cpdag), by the method
## of Dor and Tarsi (1992): a node with no directed edge out of it to the nodes left, whose
## undirected neighbours are each adjacent to all the other nodes adjacent to it, takes all its
## undirected edges as incoming and leaves the graph; such nodes leave together when they are not
## adjacent to one another (the lowest-numbered first). dag keeps every directed edge of C.
##
## When no node qualifies while some remain, C has no consistent extension. Without repair (the
## default) the search stops there: left (1 x n logical) marks the nodes not placed, and dag holds
## the edges placed so far. With repair, the node that placing adds the fewest v-structures to
## (pairs of its undirected neighbours left, or of one and a parent, not adjacent to each other)
## among those with no directed edge out to the nodes left is placed all the same (the
## lowest-numbered on a tie), so a DAG of the skeleton keeping every directed edge of C comes
## back whenever those edges have no cycle; forced counts such placements. left is all false
## when every node was placed.
function [dag, left, forced] = extend_pdag (C, repair)
  if (nargin < 2)
    repair = false;
  endif
  n = rows (C);
  U = C & C';
  D = C & ! C';
  A = C | C';
  dag = D;
  forced = 0;
  ## Adjacency with every node adjacent to itself: a neighbour need not be adjacent to itself.
  Aself = A | logical (eye (n));
  left = true (1, n);
  while (any (left))
    ## Candidates: no directed edge out to a node still in the graph.
    sink = left & ! any (D(:, left), 2)';
    ## Sinks without undirected edges direct nothing; no two of them are adjacent (the edge
    ## between them would be directed out of one), so they all leave at once.
    free = sink & ! any (U(:, left), 2)';
    if (any (free))
      left(free) = false;
      continue;
    endif
    ## Qualifying nodes not adjacent to one another leave together: placing one changes
    ## neither the neighbours nor the edges out of the others.
    placed = false (1, n);
    near = false (1, n);
    for x = find (sink)
      if (near(x))
        continue;
      endif
      Nx = U(x, :) & left;
      if (all (all (Aself(Nx, A(x, :) & left))))
        dag(Nx, x) = true;
        placed(x) = true;
        near |= A(x, :);
      endif
    endfor
    if (! any (placed))
      xs = find (sink);
      if (! repair || isempty (xs))
        return;
      endif
      cost = zeros (size (xs));
      for k = 1:numel (xs)
        nb = find (A(xs(k), :) & left);
        und = U(xs(k), nb);
        M = ! Aself(nb, nb);
        M(! und, ! und) = false;    # two directed edges in already: no new v-structure
        cost(k) = nnz (M) / 2;
      endfor
      [~, k] = min (cost);
      x = xs(k);
      dag(U(x, :) & left, x) = true;
      placed(x) = true;
      forced += 1;
    endif
    left(placed) = false;
  endwhile
endfunction

## A four-cycle of undirected edges has no consistent extension: without repair the search stops
## with every node left; with it, one node takes two parents (one new v-structure).
%!test
%! C = logical ([0 1 0 1; 1 0 1 0; 0 1 0 1; 1 0 1 0]);
%! [dag, left] = learning.extend_pdag (C);
%! assert (left, true (1, 4));
%! [dag, left, forced] = learning.extend_pdag (C, true);
%! assert (! any (left));
%! assert (dag | dag', C);
%! assert (forced, 1);
%! assert (nnz (sum (dag, 1) == 2), 1);
%! cpdag (dag);                 # acyclic
