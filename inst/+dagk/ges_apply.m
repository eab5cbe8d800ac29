## C2 = dagk.ges_apply (kind, C, x, y, S)
## The CPDAG after an operator of greedy equivalence search (see dagk.ges_valid for the kinds
## and their conditions): the edges the operator sets are directed in C, the result taken to a
## DAG (pdag_to_dag) and back to its class (cpdag). [] when the partially directed graph has no
## consistent extension, which a valid operator never gives.
function C2 = ges_apply (kind, C, x, y, S)
  n = rows (C);
  [S, Sx] = dagk.ges_sets (S, n);
  U = C & C';
  P = C;
  switch (kind)
    case "insert"
      ## x -> y, and every t - y of T as t -> y.
      P(x, y) = true;
      P(y, x) = false;
      P(y, S) = false;
    case "delete"
      ## The edge goes; every h of H takes y -> h and, where x - h, x -> h.
      P(x, y) = false;
      P(y, x) = false;
      P(S, y) = false;
      P(S & U(x, :), x) = false;
    case "turn"
      ## Sy -> y and Sx -> x, each node's other neighbours its children, then x -> y.
      P(y, S) = false;
      P(U(y, :) & ! S, y) = false;
      P(x, Sx) = false;
      P(U(x, :) & ! Sx, x) = false;
      P(y, x) = false;
      P(x, y) = true;
    otherwise
      dagk.fail ("ges_apply", "operator", "unknown operator \"%s\"", kind);
  endswitch
  try
    dag = dagk.cpdag_extension (P, "ges_apply");
  catch err
    if (! strcmp (err.identifier, "dagkernels:ges_apply:no_extension"))
      rethrow (err);
    endif
    C2 = [];
    return;
  end_try_catch
  C2 = dagk.dag_to_cpdag (dag, "ges_apply");
endfunction

%!function G = dag_of (edges, n)
%!  G = false (n);
%!  G(sub2ind ([n, n], edges(:, 1), edges(:, 2))) = true;
%!endfunction

%!test
%! ## Each operator's class against the CPDAG of a DAG that makes the change by hand:
%! ## {kind, DAG before, n, x, y, S (node numbers or a mask), DAG after}.
%! cases = {
%!   ## 2 - 1 - 3 and 4 -> 1 with T = {3}: the v-structure 3 -> 1 <- 4, then 1 -> 2.
%!   "insert", [1 2; 1 3], 4, 4, 1, 3, [3 1; 4 1; 1 2]
%!   ## T empty: 4 -> 1 -> 2, 4 -> 1 -> 3, all compelled.
%!   "insert", [1 2; 1 3], 4, 4, 1, [], [4 1; 1 2; 1 3]
%!   ## Into a compelled chain: 1 -> 3 <- 2, 3 -> 4, and 1 -> 4.
%!   "insert", [1 3; 2 3; 3 4], 4, 1, 4, [], [1 3; 2 3; 3 4; 1 4]
%!   ## The triangle 1 2 3 loses 1 - 2: with H = {3} the v-structure 1 -> 3 <- 2; else a chain.
%!   "delete", [1 2; 1 3; 2 3], 3, 1, 2, 3, [1 3; 2 3]
%!   "delete", [1 2; 1 3; 2 3], 3, 1, 2, [], [1 3; 3 2]
%!   ## A compelled edge of a v-structure: 1 -> 3 <- 2 without 1 -> 3 leaves 2 - 3.
%!   "delete", [1 3; 2 3], 3, 1, 3, [], [2 3]
%!   ## 2 -> 1, 3 -> 1, 4 -> 1, 2 - 4 with 4 -> 2, 2 -> 1 turned: 1 -> 2 <- 4, 3 -> 1 <- 4.
%!   "turn", [2 1; 3 1; 4 1; 4 2], 4, 1, 2, (logical ([0 0 0 1, 0 0 0 0])), [1 2; 3 1; 4 1; 4 2]
%!   ## A turn from a DAG where 2 -> 1 is not the undirected edge's only direction: 1 - 2 - 3
%!   ## with 3 -> 2 -> 1 made 1 -> 2 <- 3.
%!   "turn", [3 2; 2 1], 3, 1, 2, (logical ([0 0 1, 0 0 0])), [1 2; 3 2]};
%! for k = 1:rows (cases)
%!   [kind, before, n, x, y, S, after] = cases{k, :};
%!   C = cpdag (dag_of (before, n));
%!   assert (dagk.ges_valid (kind, C, x, y, S), sprintf ("case %d valid", k));
%!   assert (isequal (dagk.ges_apply (kind, C, x, y, S), cpdag (dag_of (after, n))),
%!           sprintf ("case %d", k));
%! endfor

%!test
%! ## S given as a list or as a mask gives the same class.
%! C = cpdag (dag_of ([1 2; 1 3; 2 3; 1 4; 2 4], 4));
%! assert (dagk.ges_apply ("delete", C, 1, 2, [3 4]),
%!         dagk.ges_apply ("delete", C, 1, 2, logical ([0 0 1 1])));

%!test
%! ## An operator its conditions refuse can leave no DAG: 1 -> 3 <- 2, 3 -> 4 and 4 -> 1 would
%! ## close 1 -> 3 -> 4 -> 1.
%! C = cpdag (dag_of ([1 3; 2 3; 3 4], 4));
%! assert (! dagk.ges_valid ("insert", C, 4, 1, []));
%! assert (dagk.ges_apply ("insert", C, 4, 1, []), []);

%!error <unknown operator "flip"> dagk.ges_apply ("flip", false (2), 1, 2, [])
