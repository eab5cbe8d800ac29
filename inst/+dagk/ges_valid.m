## ok = dagk.ges_valid (kind, C, x, y, S)
## Whether an operator of greedy equivalence search may be applied to the CPDAG C (cpdag's
## encoding). Every operator changes the family of y; S is a set of y's undirected neighbours,
## a logical 1 x n mask or a list of node numbers.
##   "insert"  Insert(x, y, T = S), Chickering (2002): x and y not adjacent; T among y's
##             neighbours not adjacent to x; NA = y's neighbours adjacent to x; NA u T a clique;
##             every semi-directed path from y to x meets NA u T.
##   "delete"  Delete(x, y, H = S): x -> y or x - y; H within NA; NA \ H a clique.
##   "turn"    y -> x or y - x, directed y -> x in a DAG of the class, turned into x -> y. In
##             that DAG y's neighbours Sy point into y, x's neighbours Sx (y aside) into x, the
##             other neighbours of each are its children; S is [Sy, Sx] (1 x 2n; a 1 x n S is
##             Sy with Sx empty). Valid when Sy is a clique, Sx (with y when y - x) too, a
##             neighbour of both is in both sets or in neither (y - x), and no path from y to x
##             but the edge could be directed in that DAG: a first step y -> w or y - w with w
##             outside Sy, then directed or undirected edges, a last edge w -> x or w - x with
##             w in Sx.
function ok = ges_valid (kind, C, x, y, S)
  n = rows (C);
  [S, Sx] = dagk.ges_sets (S, n);
  U = C & C';
  A = C | C';
  N = U(y, :);
  ok = false;
  if (x == y || any (S & ! N))
    return;
  endif
  switch (kind)
    case "insert"
      if (A(x, y) || any (S & A(x, :)))
        return;
      endif
      block = (N & A(x, :)) | S;
      ok = is_clique (A, block) && ! reaches (C, y, x, block);
    case "delete"
      if (! C(x, y))
        return;
      endif
      NA = N & A(x, :);
      ok = ! any (S & ! NA) && is_clique (A, NA & ! S);
    case "turn"
      D = C & ! C';
      Nx = U(x, :);
      Nx(y) = false;
      undirected = U(y, x);
      if (! (D(y, x) || undirected) || S(x) || any (Sx & ! Nx) || ! is_clique (A, S))
        return;
      endif
      intoX = Sx;
      intoX(y) = undirected;
      if (! is_clique (A, intoX))
        return;
      endif
      common = Nx & N;
      if (undirected && any (S(common) != Sx(common)))
        return;
      endif
      starts = D(y, :) | (N & ! S);
      starts(x) = false;
      avoid = false (1, n);
      avoid([x, y]) = true;
      seen = closure_from (C, starts, avoid);
      ok = ! any (seen & (D(:, x)' | Sx));
    otherwise
      dagk.fail ("ges_valid", "operator", "unknown operator \"%s\"", kind);
  endswitch
endfunction

function ok = is_clique (A, S)
  idx = find (S);
  M = A(idx, idx);
  M(1:numel (idx) + 1:end) = true;
  ok = all (M(:));
endfunction

## Whether a semi-directed path (edges i -> j or i - j, C(i, j) true) leads from y to x
## without passing through the blocked nodes.
function r = reaches (C, y, x, block)
  start = false (1, rows (C));
  start(y) = true;
  seen = closure_from (C, start, block);
  r = seen(x);
endfunction

## The nodes reachable from `start` along C's edges (start included), never entering `avoid`.
function seen = closure_from (C, start, avoid)
  seen = start & ! avoid;
  frontier = seen;
  while (any (frontier))
    next = any (C(frontier, :), 1) & ! seen & ! avoid;
    seen |= next;
    frontier = next;
  endwhile
endfunction

%!function C = class_of (edges, n)
%!  ## The CPDAG of the DAG with the given rows of edges [from, to].
%!  G = false (n);
%!  G(sub2ind ([n, n], edges(:, 1), edges(:, 2))) = true;
%!  C = cpdag (G);
%!endfunction

%!test
%! ## Insert: the semi-directed path and clique conditions.
%! ## 1 -> 3 <- 2, 3 -> 4 -> 5 all compelled: a path 3 -> 4 -> 5 forbids 5 -> 3, not 3 -> 5.
%! C = class_of ([1 3; 2 3; 3 4; 4 5], 5);
%! assert (! dagk.ges_valid ("insert", C, 5, 3, []));
%! assert (dagk.ges_valid ("insert", C, 3, 5, []));
%! ## 1 - 2 - 3: the path from 1 to 3 runs through 2, which NA holds, so 3 -> 1 may come.
%! C = class_of ([2 1; 2 3], 3);
%! assert (dagk.ges_valid ("insert", C, 3, 1, []));
%! ## 2 - 1 - 3 with 4 apart: T = {2, 3} is no clique, T = {2} is; T must avoid x's neighbours.
%! C = class_of ([1 2; 1 3; 5 4], 5);
%! assert (! dagk.ges_valid ("insert", C, 4, 1, [2 3]));
%! assert (dagk.ges_valid ("insert", C, 4, 1, 2));
%! C = class_of ([1 2; 1 3; 2 4], 4);
%! assert (! dagk.ges_valid ("insert", C, 4, 1, 2));
%! ## Adjacent nodes, T outside y's neighbours and x = y are refused.
%! assert (! dagk.ges_valid ("insert", C, 2, 1, []));
%! assert (! dagk.ges_valid ("insert", C, 3, 2, 1));
%! assert (! dagk.ges_valid ("insert", C, 2, 2, []));

%!test
%! ## Insert: NA u T must be a clique even when T is empty. 2 - 1 - 3 and 2 -> 4 <- 3: for
%! ## 4 -> 1, NA = {2, 3} is not a clique (it also blocks every path from 1 to 4).
%! C = class_of ([1 2; 1 3; 2 4; 3 4], 4);
%! assert (C(1, 2) && C(2, 1) && C(1, 3) && C(3, 1));
%! assert (! dagk.ges_valid ("insert", C, 4, 1, []));
%! assert (! dagk.ges_valid ("insert", C, 4, 1, [2 3]));

%!test
%! ## Delete: NA \ H must be a clique. x = 1, y = 2 in two triangles 1 2 3 and 1 2 4.
%! C = class_of ([1 2; 1 3; 2 3; 1 4; 2 4], 4);
%! assert (all (all (C == C')));
%! assert (! dagk.ges_valid ("delete", C, 1, 2, []));
%! assert (dagk.ges_valid ("delete", C, 1, 2, 3));
%! assert (dagk.ges_valid ("delete", C, 1, 2, [3 4]));
%! ## H must lie within NA; the pair must be adjacent, with x -> y or x - y.
%! C = class_of ([1 2; 2 3], 4);
%! assert (! dagk.ges_valid ("delete", C, 1, 2, 3));
%! assert (! dagk.ges_valid ("delete", C, 1, 3, []));
%! C = class_of ([1 3; 2 3], 3);
%! assert (dagk.ges_valid ("delete", C, 1, 3, []));
%! assert (! dagk.ges_valid ("delete", C, 3, 1, []));

%!test
%! ## Turn: 2 -> 1, 3 -> 1, 4 -> 1 compelled, 2 - 4. With 4 a child of 2 (Sy empty) the path
%! ## 2 -> 4 -> 1 closes a cycle once 1 -> 2; with 4 -> 2 (Sy = {4}) the turn is valid.
%! C = class_of ([2 1; 3 1; 4 1; 2 4], 4);
%! assert (C(2, 1) && ! C(1, 2) && C(2, 4) && C(4, 2));
%! assert (! dagk.ges_valid ("turn", C, 1, 2, false (1, 8)));
%! assert (dagk.ges_valid ("turn", C, 1, 2, logical ([0 0 0 1, 0 0 0 0])));
%! assert (dagk.ges_valid ("turn", C, 1, 2, 4));
%! ## Sy must be among y's undirected neighbours, and must not hold x.
%! assert (! dagk.ges_valid ("turn", C, 1, 2, 3));
%! assert (! dagk.ges_valid ("turn", C, 1, 2, 1));
%! ## A compelled edge on a directed path of two: 1 -> 2 -> 3, 1 -> 3 turned into 3 -> 1 closes
%! ## the cycle 1 -> 2 -> 3 -> 1. Only an edge out of y turns.
%! C = class_of ([4 1; 5 1; 1 2; 2 3; 1 3; 6 3], 6);
%! assert (! dagk.ges_valid ("turn", C, 3, 1, []));
%! assert (! dagk.ges_valid ("turn", C, 1, 3, []));

%!test
%! ## Turn of an undirected edge: 1 - 2 - 3, 1 -> 2 turned into 2 -> 1. Sx = {3} with y = 1
%! ## into 2 is no clique (it would be the v-structure 1 -> 2 <- 3); Sx empty is valid.
%! C = class_of ([1 2; 2 3], 3);
%! assert (! dagk.ges_valid ("turn", C, 2, 1, logical ([0 0 0, 0 0 1])));
%! assert (dagk.ges_valid ("turn", C, 2, 1, false (1, 6)));
%! ## A neighbour of both ends goes into both or neither: the triangle 1 2 3, undirected.
%! C = class_of ([1 2; 1 3; 2 3], 3);
%! assert (! dagk.ges_valid ("turn", C, 2, 1, logical ([0 0 1, 0 0 0])));
%! assert (! dagk.ges_valid ("turn", C, 2, 1, logical ([0 0 0, 0 0 1])));
%! assert (dagk.ges_valid ("turn", C, 2, 1, logical ([0 0 1, 0 0 1])));

%!error <unknown operator "flip"> dagk.ges_valid ("flip", false (2), 1, 2, [])
