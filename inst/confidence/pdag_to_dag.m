## -*- texinfo -*-
## @deftypefn {} {@var{dag} =} pdag_to_dag (@var{C})
## A DAG of the class that a partially directed graph describes (a consistent extension): the
## same skeleton, every directed edge of @var{C} kept, the undirected ones directed so that no
## cycle and no v-structure beyond those of @var{C} arise.
##
## @var{C} is n x n, logical or numeric, in the encoding of @code{cpdag}: @code{C(i, j) & !
## C(j, i)} is a directed edge i -> j, @code{C(i, j) & C(j, i)} an undirected edge i - j.
## @var{dag} is n x n logical.  For a CPDAG every DAG of its class is an extension, and
## @code{cpdag (pdag_to_dag (C))} is @var{C} again.
##
## The method is that of Dor and Tarsi (1992): a node with no directed edge out of it, whose
## undirected neighbours are each adjacent to all the other nodes adjacent to it, takes all its
## undirected edges as incoming and leaves the graph; such nodes leave together when they are
## not adjacent to one another (the lowest-numbered first).  A node is checked again only when
## a neighbour leaves, so the cost follows the number of edges.
## When no node qualifies while some remain, the graph has no consistent extension.
##
## Errors: @var{C} not square, not numeric or logical, with a loop on a node; a graph with no
## consistent extension (a directed cycle, or undirected edges that cannot be directed without a
## new v-structure or a cycle), naming the nodes that could not be placed.
##
## @example
## C = false (3); C(1, 2) = C(2, 1) = true; C(2, 3) = C(3, 2) = true;   # 1 - 2 - 3
## dag = pdag_to_dag (C)       # a chain or a fork, never the collider 1 -> 2 <- 3
## @end example
## @seealso{cpdag, learn_ges}
## @end deftypefn
function dag = pdag_to_dag (C)
  if (nargin != 1)
    print_usage ();
  endif
  C = confidence.graph_arg ("pdag_to_dag", "C", C);
  dag = dagk.cpdag_extension (C, "pdag_to_dag");
endfunction

%!test
%! C = false (3); C(1, 2) = C(2, 1) = true; C(2, 3) = C(3, 2) = true;
%! dag = pdag_to_dag (C);
%! assert (dag | dag', C);
%! assert (! (dag(1, 2) && dag(3, 2)));
%!test
%! ## The directed edges are kept; the undirected one follows Meek's first rule.
%! C = false (4); C(1, 3) = true; C(2, 3) = true; C(3, 4) = C(4, 3) = true;
%! dag = pdag_to_dag (C);
%! assert (all (dag(C & ! C')));
%! assert (dag(3, 4));
%!assert (pdag_to_dag (false (0)), false (0))
%!assert (pdag_to_dag ([0 1; 1 0]), logical ([0 0; 1 0]))
%!error <pdag_to_dag: C has no consistent extension: nodes 1, 2, 3 cannot> pdag_to_dag ([0 1 0; 0 0 1; 1 0 0])
%!error <pdag_to_dag: C has no consistent extension> pdag_to_dag ([0 1 0 1; 1 0 1 0; 0 1 0 1; 1 0 1 0])
%!error <pdag_to_dag: C must be a square> pdag_to_dag ({})

%!demo
%! ## The class of the chain a - b - c - d (all edges undirected): a DAG of it has no collider,
%! ## and its class is the one given.
%! C = false (4);
%! C(1, 2) = C(2, 1) = C(2, 3) = C(3, 2) = C(3, 4) = C(4, 3) = true;
%! dag = pdag_to_dag (C)
%! assert (isequal (cpdag (dag), C))
