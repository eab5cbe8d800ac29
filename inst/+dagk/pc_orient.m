## [C, orient] = dagk.pc_orient (A, sep)
## Orients a skeleton found by dagk.pc_skeleton, in a way that does not depend on the order of
## the nodes: first the v-structures, then Meek's rules, each round taken as a whole.
##
## An unshielded triple i - z - j (i and j not adjacent) is a v-structure i -> z <- j when z lies in
## fewer than half of the sets that separated i and j (all of them, from the level that removed
## the edge: the majority rule of Colombo and Maathuis, 2014); exactly half leaves it ambiguous,
## and unoriented. Every v-structure's arrows are laid down together; an edge that two of them
## orient both ways stays undirected, and no rule orients it later. Then Meek's rules 1 to 3 (Meek,
## 1995) are applied to the whole graph at once, round after round until none applies: the arrows
## a round implies are all found on the graph as it was at its start, and an edge that they would
## orient both ways stays undirected.
##
## C uses the encoding of partially directed graphs: C(i, j) & ! C(j, i) is i -> j, C(i, j) &
## C(j, i) is i - j. orient holds the counts v_structures, ambiguous (triples left unoriented by a
## tie), conflicts (edges left undirected by contradicting arrows) and meek_rounds.
function [C, orient] = pc_orient (A, sep)
  n = rows (A);
  A = logical (A);
  ## Separating sets per pair: their number, and how many of them hold each node.
  nSets = zeros (n);
  holds = sparse (n * n, n);
  if (! isempty (sep.rows))
    key = sub2ind ([n, n], sep.rows(:, 1), sep.rows(:, 2));
    nSets = reshape (accumarray (key, 1, [n * n, 1]), n, n);
    S = sep.rows(:, 3:end);
    in = S > 0;
    K = repmat (key, 1, columns (S));
    holds = sparse (K(in), S(in), 1, n * n, n);
  endif

  ## Unshielded triples i - z - j, i < j.
  arrows = false (n);
  nV = 0;
  nAmbiguous = 0;
  for z = 1:n
    nb = find (A(z, :));
    if (numel (nb) < 2)
      continue;
    endif
    P = nchoosek (nb, 2);
    P = P(! A(sub2ind ([n, n], P(:, 1), P(:, 2))), :);
    if (isempty (P))
      continue;
    endif
    key = sub2ind ([n, n], P(:, 1), P(:, 2));
    total = nSets(key);
    share = full (holds(key + n * n * (z - 1))) ./ max (total, 1);
    ## A pair never separated (it can only be one whose edge is kept) has no triple here.
    collider = share < 0.5;
    nAmbiguous += nnz (share == 0.5);
    nV += nnz (collider);
    arrows(P(collider, 1), z) = true;
    arrows(P(collider, 2), z) = true;
  endfor
  locked = arrows & arrows';
  C = A;
  C(arrows' & ! locked') = false;    # i -> z removes z -> i

  rounds = 0;
  while (true)
    D = C & ! C';
    U = C & C' & ! locked;
    notAdj = ! (C | C');
    ## Rule 1: a -> b - c, a and c not adjacent: b -> c.
    P = U & ((double (D') * double (notAdj)) > 0);
    ## Rule 2: a -> b -> c and a - c: a -> c.
    P |= U & ((double (D) * double (D)) > 0);
    ## Rule 3: a - c -> b, a - d -> b, c and d not adjacent, a - b: a -> b.
    [ua, ub] = find (U & (double (U) * double (D) >= 2));
    for e = 1:numel (ua)
      cs = find (U(ua(e), :) & D(:, ub(e))');
      if (any (any (notAdj(cs, cs) & ! eye (numel (cs)))))
        P(ua(e), ub(e)) = true;
      endif
    endfor
    clash = P & P';
    locked |= clash;
    P &= ! clash;
    if (! any (P(:)))
      break;
    endif
    C(P') = false;
    rounds += 1;
  endwhile
  orient = struct ("v_structures", nV, "ambiguous", nAmbiguous, "conflicts", nnz (locked) / 2,
                   "meek_rounds", rounds);
endfunction

## A collider 1 -> 3 <- 2 with a tail 3 - 4 (Meek's first rule directs it 3 -> 4); the same
## skeleton with 3 in the separating set of 1 and 2 stays undirected.
%!test
%! A = logical ([0 0 1 0; 0 0 1 0; 1 1 0 1; 0 0 1 0]);
%! sep = struct ("rows", [1 2 0; 1 4 3; 2 4 3], "p", [0.5; 0.5; 0.5]);
%! [C, o] = dagk.pc_orient (A, sep);
%! assert (C, logical ([0 0 1 0; 0 0 1 0; 0 0 0 1; 0 0 0 0]));
%! assert ([o.v_structures, o.ambiguous, o.conflicts, o.meek_rounds], [1 0 0 1]);
%! sep.rows(1, 3) = 3;
%! assert (dagk.pc_orient (A, sep), A);
