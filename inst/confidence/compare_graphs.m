## -*- texinfo -*-
## @deftypefn  {} {@var{cmp} =} compare_graphs (@var{reference}, @var{learned})
## @deftypefnx {} {@var{cmp} =} compare_graphs (@var{reference}, @var{learned}, "cpdag", true)
## How a learned graph differs from a reference (true) one, node pair by node pair.
##
## Both graphs are n x n, logical or numeric, with a zero diagonal, in the encoding of
## @code{learn_dag}, @code{learn_pc} and @code{cpdag}: @code{G(i, j) & ! G(j, i)} is an edge
## i -> j, @code{G(i, j) & G(j, i)} an undirected edge i - j (a DAG has none).  Each node pair
## holds one of four things: no edge, i -> j, j -> i, or i - j.  Over the pairs that hold an edge
## in either graph, @var{cmp} counts:
## @table @code
## @item recovered
## the same edge in both (the same direction, or undirected in both);
## @item reversed
## directed in both, the opposite ways;
## @item undirected
## directed in one graph and undirected in the other;
## @item missing
## in the reference only;
## @item extra
## in the learned graph only;
## @item shd
## the structural Hamming distance: the pairs whose edges differ, each once
## (@code{missing + extra + reversed + undirected});
## @item precision, recall
## of the skeleton (directions ignored): the share of the learned graph's adjacencies that the
## reference has, and of the reference's that the learned graph has (1 when there are none to
## share);
## @item reference_edges, learned_edges
## the numbers of edges (adjacent pairs) of the two graphs.
## @end table
##
## With @qcode{"cpdag", true}, the two equivalence classes are compared instead of the two graphs:
## a DAG is replaced by its completed partially directed graph (@code{cpdag}), so that a
## direction the data cannot tell apart is no error; a graph that already has an undirected edge
## (the result of @code{learn_pc}, or of @code{cpdag}) is taken as the class it stands for.
##
## Errors: graphs that are not square, of different sizes, with NaN, complex numbers, entries
## other than 0 and 1, or a loop on one node, a @qcode{"cpdag"} other than true or false, and (with
## @qcode{"cpdag"}) a directed graph with a cycle.
##
## @example
## truth = logical ([0 1 0; 0 0 1; 0 0 0]);     # 1 -> 2 -> 3
## learned = logical ([0 0 0; 1 0 0; 0 1 0]);   # 3 -> 2 -> 1: the same class
## compare_graphs (truth, learned).shd                   # 2: both edges reversed
## compare_graphs (truth, learned, "cpdag", true).shd    # 0
## @end example
## @seealso{cpdag, learn_pc, learn_dag}
## @end deftypefn
function cmp = compare_graphs (reference, learned, varargin)
  if (nargin < 2)
    print_usage ();
  endif
  [opts, given] = dagk.parse_options ("compare_graphs", struct ("cpdag", false), varargin, 3);
  if (isfield (given, "cpdag"))
    opts.cpdag = dagk.check_option ("compare_graphs", "cpdag", given.cpdag);
  endif
  R = graph_of (reference, "reference");
  L = graph_of (learned, "learned");
  if (! isequal (size (R), size (L)))
    dagk.fail ("compare_graphs", "size", "reference is %d x %d and learned is %d x %d; they must be the same size",
               rows (R), columns (R), rows (L), columns (L));
  endif
  if (opts.cpdag)
    R = class_of (R, "reference");
    L = class_of (L, "learned");
  endif
  ## Each pair i < j once: its mark in each graph, 0 none, 1 i -> j, 2 j -> i, 3 i - j.
  up = triu (true (rows (R)), 1);
  r = R(up) + 2 * R'(up);
  l = L(up) + 2 * L'(up);
  cmp = struct ();
  cmp.recovered = nnz (r > 0 & r == l);
  cmp.reversed = nnz ((r == 1 & l == 2) | (r == 2 & l == 1));
  cmp.undirected = nnz (r > 0 & l > 0 & r != l & (r == 3 | l == 3));
  cmp.missing = nnz (r > 0 & l == 0);
  cmp.extra = nnz (r == 0 & l > 0);
  cmp.shd = nnz (r != l);
  both = nnz (r > 0 & l > 0);
  cmp.reference_edges = nnz (r);
  cmp.learned_edges = nnz (l);
  cmp.precision = share (both, cmp.learned_edges);
  cmp.recall = share (both, cmp.reference_edges);
endfunction

function G = graph_of (G, what)
  if (! ((islogical (G) || isnumeric (G)) && ismatrix (G) && rows (G) == columns (G)))
    dagk.fail ("compare_graphs", "not_square", "%s must be a square n x n matrix, not %s", what,
               dagk.value_text (G));
  endif
  if (isnumeric (G) && any (isnan (G(:))))
    dagk.fail ("compare_graphs", "nan", "%s holds NaN", what);
  endif
  if (! isreal (G))
    dagk.fail ("compare_graphs", "not_graph",
               "%s holds complex numbers; a graph holds zeros and ones (logical or real)", what);
  endif
  if (! islogical (G) && ! all (G(:) == 0 | G(:) == 1))
    [i, j] = find (! (G == 0 | G == 1), 1);
    dagk.fail ("compare_graphs", "not_graph",
               "%s(%d,%d) is %s; a graph holds zeros and ones (logical or real)", what, i, j,
               dagk.value_text (G(i, j)));
  endif
  G = logical (full (G));
  if (any (diag (G)))
    v = find (diag (G), 1);
    dagk.fail ("compare_graphs", "loop", "%s has a loop on node %d; the diagonal must be zero", what, v);
  endif
endfunction

## A graph with an undirected edge already stands for its class; a DAG is replaced by its class.
function C = class_of (G, what)
  if (any (any (G & G')))
    C = G;
  else
    cycle = dagk.find_cycle (G);
    if (! isempty (cycle))
      dagk.fail ("compare_graphs", "cycle", "%s has a cycle, so it has no class (\"cpdag\"): %s",
                 what, strjoin (arrayfun (@(v) sprintf ("%d", v), cycle, "UniformOutput", false),
                                " -> "));
    endif
    C = logical (cpdag (G));
  endif
endfunction

function s = share (part, whole)
  if (whole == 0)
    s = 1;
  else
    s = part / whole;
  endif
endfunction

%!test
%! ## 1 -> 2 -> 3, 1 -> 4 against 2 -> 1 (reversed), 2 -> 3, 3 - 4 (extra, undirected), 1 - 4
%! ## (directed in one, undirected in the other).
%! R = logical ([0 1 0 1; 0 0 1 0; 0 0 0 0; 0 0 0 0]);
%! L = logical ([0 0 0 1; 1 0 1 0; 0 0 0 1; 1 0 1 0]);
%! c = compare_graphs (R, L);
%! assert ([c.recovered, c.reversed, c.undirected, c.missing, c.extra, c.shd], [1 1 1 0 1 3]);
%! assert ([c.reference_edges, c.learned_edges, c.precision, c.recall], [3 4 3/4 1]);
%! c = compare_graphs (L, R);
%! assert ([c.missing, c.extra, c.shd, c.precision, c.recall], [1 0 3 1 3/4]);
%! c = compare_graphs (R, zeros (4));
%! assert ([c.missing, c.shd, c.precision, c.recall], [3 3 1 0]);
%! c = compare_graphs (false (0), false (0));
%! assert ([c.shd, c.precision, c.recall], [0 1 1]);

%!error <reference is 2 x 2 and learned is 3 x 3> compare_graphs (false (2), false (3))
%!error <learned must be a square n x n matrix> compare_graphs (false (2), false (2, 3))
%!error <reference has a loop on node 2> compare_graphs (diag ([0 1]), false (2))
%!error <learned holds NaN> compare_graphs (false (2), [0 NaN; 0 0])
## Graphs of zeros and ones only, a flag for "cpdag", and a cycle named in compare_graphs' name.
%!test
%! cases = {{[0 2; 0 0], false(2)},            "not_graph", "reference(1,2) is 2; a graph holds zeros and ones";
%!          {false(2), complex([0 1; 0 0])},  "not_graph", "learned holds complex numbers";
%!          {false(2), false(2), "cpdag", 2},  "option_value", "cpdag must be true or false (1 or 0), not 2";
%!          {false(2), false(2), "cpdag", NaN}, "option_value", "cpdag must be true or false (1 or 0), not NaN";
%!          {false(2), false(2), "cpdag", [1 1]}, "option_value", "not a double of size 1x2";
%!          {[0 1 0; 0 0 1; 1 0 0], false(3), "cpdag", true}, "cycle", "reference has a cycle, so it has no class (\"cpdag\"): 1 -> 2 -> 3 -> 1"};
%! for k = 1:rows (cases)
%!   try
%!     compare_graphs (cases{k, 1}{:});
%!     error ("dagkernels:test:not_refused", "case %d was not refused", k);
%!   catch err
%!     assert (err.identifier, ["dagkernels:compare_graphs:" cases{k, 2}]);
%!     assert (! isempty (strfind (err.message, cases{k, 3})), "case %d: %s", k, err.message);
%!   end_try_catch
%! endfor
%!error <option "cpdg" does not exist> compare_graphs (false (2), false (2), "cpdg", true)

%!demo
%! ## A learned graph against the true chain 1 -> 2 -> 3 -> 4: one edge reversed, one extra.
%! truth = false (4);
%! truth(1, 2) = truth(2, 3) = truth(3, 4) = true;
%! learned = false (4);
%! learned(2, 1) = learned(2, 3) = learned(3, 4) = learned(1, 4) = true;
%! cmp = compare_graphs (truth, learned)
%! ## As classes, the reversal is no difference (the chain's class leaves 1 - 2 undirected), but
%! ## the extra edge makes a collider 1 -> 4 <- 3, which compels 3 -> 4.
%! classes = compare_graphs (truth, learned, "cpdag", true);
%! printf ("DAG SHD %d, class SHD %d\n", cmp.shd, classes.shd);
