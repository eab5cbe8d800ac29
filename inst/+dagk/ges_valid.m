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
      error ("dagk.ges_valid: unknown operator \"%s\"", kind);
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
