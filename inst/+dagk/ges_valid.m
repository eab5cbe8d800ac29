## ok = dagk.ges_valid (kind, C, x, y, S)
## Whether an operator of greedy equivalence search may be applied to the CPDAG C (cpdag's
## encoding). Every operator changes the family of y; S is a set of y's undirected neighbours,
## a logical 1 x n mask or a list of node numbers.
##   "insert"  Insert(x, y, T = S), Chickering (2002): x and y not adjacent; T among y's
##             neighbours not adjacent to x; NA = y's neighbours adjacent to x; NA u T a clique;
##             every semi-directed path from y to x meets NA u T.
##   "delete"  Delete(x, y, H = S): x -> y or x - y; H within NA; NA \ H a clique.
##   "turn"    the compelled edge y -> x turned into x -> y, with S the neighbours of y that become
##             its parents and the rest its children, x's undirected edges all out of x: S a
##             clique, and no path from y to x but the edge itself that could be directed in such
##             a DAG (a first step y -> w or y - w with w outside S, then directed or undirected
##             edges, and a directed last edge into x).
function ok = ges_valid (kind, C, x, y, S)
  n = rows (C);
  if (! islogical (S))
    mask = false (1, n);
    mask(S) = true;
    S = mask;
  endif
  S = reshape (S, 1, n);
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
      if (! D(y, x) || ! is_clique (A, S))
        return;
      endif
      starts = D(y, :) | (N & ! S);
      starts(x) = false;
      avoid = false (1, n);
      avoid([x, y]) = true;
      seen = closure_from (C, starts, avoid);
      ok = ! any (D(seen, x));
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
