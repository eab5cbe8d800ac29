## G = dagk.ges_graph_arg (caller, what, G)
## Checks a graph argument of the equivalence-class functions (n x n, numeric or logical, real,
## no NaN, no loop on a node) and gives it back as a full logical matrix.
function G = ges_graph_arg (caller, what, G)
  if (! (isnumeric (G) || islogical (G)) || ndims (G) != 2 || rows (G) != columns (G)
      || (isnumeric (G) && ! isreal (G)))
    dagk.fail (caller, "not_square", "%s must be a square n x n logical or real numeric matrix",
               what);
  endif
  if (isnumeric (G) && any (isnan (G(:))))
    dagk.fail (caller, "nan", "%s holds NaN", what);
  endif
  G = logical (full (G));
  if (any (diag (G)))
    dagk.fail (caller, "loop", "%s has a loop on node %d", what, find (diag (G), 1));
  endif
endfunction
