## [C, orient] = dagk.pc_orient (A, sep)
## Orients a skeleton found by dagk.pc_skeleton, in a way that does not depend on the order of
## the nodes: first the v-structures, then Meek's rules, each round taken as a whole.
##
## An unshielded triple i - z - j (i and j not adjacent) is a v-structure i -> z <- j when z lies in
## fewer than half of the sets that separated i and j (all of them, from the level that removed
## the edge: the majority rule of Colombo and Maathuis, 2014); exactly half leaves it ambiguous,
## and unoriented. Two v-structures can orient one edge both ways; they are laid down in order of
## the evidence for them, the largest p-value that separated their i and j first (the priority
## of Ramsey's PC-Max, 2016), and one that would reverse an arrow already laid down is dropped.
## V-structures of equal evidence are laid down together, and an edge they orient both ways stays
## undirected, as does an edge that rules orient both ways later. So the order of the nodes
## decides nothing. Then Meek's rules 1 to 3 (Meek, 1995) are applied to the whole graph at once,
## round after round until none applies: the arrows a round implies are all found on the graph
## as it was at its start.
##
## C uses the encoding of partially directed graphs: C(i, j) & ! C(j, i) is i -> j, C(i, j) &
## C(j, i) is i - j. orient holds the counts v_structures (those laid down), ambiguous (triples
## left unoriented by a tie), conflicts (edges left undirected by contradicting arrows), dropped
## (v-structures that contradicted stronger ones) and meek_rounds.
function [C, orient] = pc_orient (A, sep)
  n = rows (A);
  A = logical (A);
  ## Separating sets per pair: their number, and how many of them hold each node.
  nSets = zeros (n);
  holds = sparse (n * n, n);
  if (! isempty (sep.rows))
    key = key_of (sep, n);
    nSets = reshape (accumarray (key, 1, [n * n, 1]), n, n);
    S = sep.rows(:, 3:end);
    in = S > 0;
    K = repmat (key, 1, columns (S));
    holds = sparse (K(in), S(in), 1, n * n, n);
  endif

  ## Unshielded triples i - z - j, i < j, decided colliders, with their evidence.
  nSetsP = zeros (n);
  if (! isempty (sep.rows))
    nSetsP = reshape (accumarray (key_of (sep, n), sep.p, [n * n, 1], @max), n, n);
  endif
  triples = zeros (0, 4);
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
    evidence = nSetsP(key(collider));
    triples = [triples; P(collider, :), repmat(z, nnz (collider), 1), evidence(:)];
  endfor
  ## Strongest evidence first; a group of equal evidence at once.
  triples = sortrows (triples, -4);
  arrow = false (n);     # arrow(a, b): a -> b laid down
  locked = false (n);
  nV = 0;
  nDropped = 0;
  t = 1;
  while (t <= rows (triples))
    last = t;
    while (last < rows (triples) && triples(last + 1, 4) == triples(t, 4))
      last += 1;
    endwhile
    group = triples(t:last, :);
    ## A v-structure that would reverse an arrow of a stronger one is dropped.
    reverses = arrow(sub2ind ([n, n], group(:, 3), group(:, 1))) ...
               | arrow(sub2ind ([n, n], group(:, 3), group(:, 2)));
    group = group(! reverses, :);
    nDropped += nnz (reverses);
    nV += rows (group);
    new = false (n);
    new(sub2ind ([n, n], group(:, 1), group(:, 3))) = true;
    new(sub2ind ([n, n], group(:, 2), group(:, 3))) = true;
    clash = new & new';
    locked |= clash;
    arrow |= new & ! clash & ! locked;
    t = last + 1;
  endwhile
  C = A;
  C(arrow') = false;    # i -> z removes z -> i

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
                   "dropped", nDropped, "meek_rounds", rounds);
endfunction

function key = key_of (sep, n)
  key = sub2ind ([n, n], sep.rows(:, 1), sep.rows(:, 2));
endfunction

## A collider 1 -> 3 <- 2 with a tail 3 - 4 (Meek's first rule directs it 3 -> 4); the same
## skeleton with 3 in the separating set of 1 and 2 stays undirected.
%!test
%! A = logical ([0 0 1 0; 0 0 1 0; 1 1 0 1; 0 0 1 0]);
%! sep = struct ("rows", [1 2 0; 1 4 3; 2 4 3], "p", [0.5; 0.5; 0.5]);
%! [C, o] = dagk.pc_orient (A, sep);
%! assert (C, logical ([0 0 1 0; 0 0 1 0; 0 0 0 1; 0 0 0 0]));
%! assert ([o.v_structures, o.ambiguous, o.conflicts, o.dropped, o.meek_rounds], [1 0 0 0 1]);
%! sep.rows(1, 3) = 3;
%! assert (dagk.pc_orient (A, sep), A);
