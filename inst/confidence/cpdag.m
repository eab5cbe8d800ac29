## -*- texinfo -*-
## @deftypefn {} {@var{C} =} cpdag (@var{dag})
## The completed partially directed graph (CPDAG) of the Markov equivalence class of a DAG: the
## graph that keeps an edge directed where every DAG of the class directs it the same way
## (compelled), and undirected where the class holds both directions (reversible).
##
## @var{dag} is n x n, logical or numeric, @var{dag}(i, j) nonzero for the edge i -> j.  @var{C}
## is n x n logical: @code{C(i, j) & ! C(j, i)} is a directed edge i -> j, @code{C(i, j) &
## C(j, i)} an undirected edge i - j.  The DAGs of one class (same skeleton, same v-structures)
## give the same @var{C}; a CPDAG given as @var{dag} is refused when it has an undirected edge
## (it is not a DAG), so @code{cpdag (pdag_to_dag (C))} recovers a class from its CPDAG.
##
## The edges are labelled by Chickering's (1995) rule, which gives the same result as keeping
## the v-structures and closing under Meek's orientation rules: the nodes are visited in a
## topological order, and each node's incoming edges are labelled at once from the labels of
## the edges into its parent that comes last in that order.  The cost follows the number of
## edges: each node costs its parents and the compelled parents of one of them.
##
## Errors: @var{dag} not square, not numeric or logical, with a loop on a node, or with a
## directed cycle (named).
##
## @example
## dag = false (3); dag(1, 3) = true; dag(2, 3) = true;   # a v-structure 1 -> 3 <- 2
## C = cpdag (dag)                                         # stays directed
## C = cpdag (dag')                                        # 3 -> 1, 3 -> 2: all undirected
## @end example
## @seealso{pdag_to_dag, learn_ges, learn_dag}
## @end deftypefn
function C = cpdag (dag)
  if (nargin != 1)
    print_usage ();
  endif
  G = confidence.graph_arg ("cpdag", "dag", dag);
  C = dagk.dag_to_cpdag (G, "cpdag");
endfunction

%!shared V
%! V = false (3); V(1, 3) = true; V(2, 3) = true;
%!assert (cpdag (V), V)
%!assert (cpdag (V'), V' | V)
%!assert (cpdag (false (0)), false (0))
%!assert (cpdag (0), false)
%!test
%! ## A chain below a v-structure is compelled by Meek's first rule: 1 -> 3 <- 2, 3 -> 4.
%! G = false (4); G(1, 3) = true; G(2, 3) = true; G(3, 4) = true;
%! assert (cpdag (G), G);
%! assert (cpdag (double (G)), G);
%!test
%! ## A complete graph is all undirected whatever its order.
%! G = triu (true (4), 1);
%! assert (cpdag (G), ! eye (4));
%!error <cpdag: dag has a cycle: 1 -. 2 -. 1> cpdag ([0 1; 1 0])
%!error <cpdag: dag has a cycle: 1 -. 2 -. 3 -. 1> cpdag ([0 1 0; 0 0 1; 1 0 0])
%!error <cpdag: dag must be a square> cpdag (true (2, 3))
%!error <cpdag: dag has a loop on node 2> cpdag ([0 0; 0 1])

%!demo
%! ## The collider 1 -> 3 <- 2 with 3 -> 4: every edge is compelled. The chain 1 -> 2 -> 3 has
%! ## no collider, so both of its edges are reversible (set both ways in the class).
%! collider = false (4);
%! collider(1, 3) = collider(2, 3) = collider(3, 4) = true;
%! C = cpdag (collider)
%! chain = false (3);
%! chain(1, 2) = chain(2, 3) = true;
%! C = cpdag (chain)
