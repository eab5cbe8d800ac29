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
      error ("dagk.ges_apply: unknown operator \"%s\"", kind);
  endswitch
  try
    dag = pdag_to_dag (P);
  catch err
    if (! strcmp (err.identifier, "dagkernels:pdag_to_dag:no_extension"))
      rethrow (err);
    endif
    C2 = [];
    return;
  end_try_catch
  C2 = cpdag (dag);
endfunction
