## G = confidence.graph_arg (caller, what, G)
## Checks a graph argument of the equivalence-class functions (n x n, numeric or logical, real,
## no NaN, no loop on a node) and gives it back as a full logical matrix.
function G = graph_arg (caller, what, G)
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

%!test
%! ## Numeric, sparse and logical graphs come back as the same full logical matrix.
%! want = logical ([0 1 0; 0 0 1; 0 0 0]);
%! assert (confidence.graph_arg ("f", "G", double (want)), want);
%! assert (confidence.graph_arg ("f", "G", sparse (2 * want)), want);
%! assert (! issparse (confidence.graph_arg ("f", "G", sparse (want))));
%! assert (confidence.graph_arg ("f", "G", false (0)), false (0));
%!error <f: G must be a square n x n> confidence.graph_arg ("f", "G", ones (2, 3))
%!error <f: G must be a square n x n> confidence.graph_arg ("f", "G", "ab")
%!error <f: G must be a square n x n> confidence.graph_arg ("f", "G", {1})
%!error <f: G must be a square n x n> confidence.graph_arg ("f", "G", [0 1i; 0 0])
%!error <f: G must be a square n x n> confidence.graph_arg ("f", "G", zeros (2, 2, 2))
%!error <f: G holds NaN> confidence.graph_arg ("f", "G", [0 NaN; 0 0])
%!error <f: G has a loop on node 2> confidence.graph_arg ("f", "G", [0 1 0; 0 1 0; 0 0 1])
%!test
%! try
%!   confidence.graph_arg ("cpdag", "G", eye (2));
%!   error ("dagkernels:test:not_refused", "not refused");
%! catch err
%!   assert (err.identifier, "dagkernels:cpdag:loop");
%! end_try_catch
