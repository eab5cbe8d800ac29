## C = dagk.dag_to_cpdag (G, caller)
## The CPDAG of the class of the DAG G (full logical n x n, no loop; checked by the caller), in
## cpdag's encoding; a directed cycle is refused in caller's name, the cycle named.
##
## Chickering's (1995) edge labelling, node by node in a topological order: a node y's incoming
## edges are labelled at once from those into x, its parent that comes last in the order. A
## compelled w -> x with w not a parent of y compels every edge into y; one with w a parent
## compels w -> y. A parent of y other than x and not adjacent to x makes a v-structure at y and
## compels every edge into y not labelled yet; otherwise those are reversible. Each node costs
## its parents and the compelled parents of one of them, so the whole costs the edges (and one
## reading of G and one copy of it).
function C = dag_to_cpdag (G, caller)
  n = rows (G);
  [cycle, order, text] = dagk.find_cycle (G);
  if (! isempty (cycle))
    dagk.fail (caller, "cycle", "dag has a cycle: %s", text);
  endif
  pos = zeros (1, n);
  pos(order) = 1:n;
  ## Parents of node y: pa(first(y) : first(y + 1) - 1); find lists edges by column.
  [pa, child] = find (G);
  pa = pa(:)';
  first = cumsum ([1, accumarray(child(:), 1, [n 1])']);
  ## The compelled parents of each node, as they are labelled.
  sure = cell (1, n);
  for y = order
    P = pa(first(y):first(y + 1) - 1);
    if (isempty (P))
      continue;
    endif
    [~, k] = max (pos(P));
    x = P(k);
    W = sure{x};
    if (! all (G(W, y)))
      sure{y} = P;
      continue;
    endif
    others = P;
    others(k) = [];
    if (any (! G(others, x)(:) & ! G(x, others)(:)))
      sure{y} = P;
    else
      sure{y} = W;
    endif
  endfor
  ## An edge is directed where compelled and undirected (both entries) where reversible: the
  ## reversible edges set the other way, from the lists of edges (no n x n step besides G).
  to = repelems (1:n, [1:n; cellfun("numel", sure)]);
  compelled = ismember (child(:) * (n + 1) + pa(:), to(:) * (n + 1) + [sure{:}](:));
  C = G;
  C(sub2ind ([n n], child(! compelled), pa(! compelled)')) = true;
endfunction

%!test
%! ## A v-structure 1 -> 3 <- 2 with 3 -> 4 below it: all compelled; reversed, all reversible.
%! G = false (4); G(1, 3) = true; G(2, 3) = true; G(3, 4) = true;
%! assert (dagk.dag_to_cpdag (G, "f"), G);
%! assert (dagk.dag_to_cpdag (G', "f"), G | G');
%!error <f: dag has a cycle: 1 -. 2 -. 1> dagk.dag_to_cpdag (logical ([0 1; 1 0]), "f")
