## [C, orient] = learning.pc_orient (A, sep, order)
## Orients a skeleton found by dagk.pc_skeleton into the class of a DAG (a CPDAG), in a way that
## does not depend on the order of the nodes.
##
## An unshielded triple i - z - j (i and j not adjacent) is a v-structure i -> z <- j when z lies in
## fewer than half of the sets that separated i and j (all of them, from the level that removed
## the edge: the majority rule of Colombo and Maathuis, 2014); exactly half leaves it ambiguous,
## and unoriented. The v-structures are laid down in order of the evidence for them, the largest
## p-value that separated their i and j first (the priority of Ramsey's PC-Max, 2016), those of
## equal evidence together. One is dropped, whole, when one of its arrows would reverse an arrow
## already laid down, when one would close a directed cycle with the arrows already laid down,
## when it and another of equal evidence orient an edge both ways (both are dropped), or when
## arrows of its own group close a cycle through it. So the arrows never form a cycle, and the
## order of the nodes decides nothing.
##
## The arrows and the skeleton then form a pattern: every arrow is part of an unshielded collider.
## When it has a consistent extension (a DAG of the same skeleton and v-structures, found by
## pdag_to_dag's method), C is the CPDAG of that extension, which is what Meek's rules 1 to 3
## (Meek, 1995) complete the pattern to. When it has none (the v-structures found cannot all hold
## with the rest undirected, say an undirected cycle of four without a chord), it is repaired: the
## nodes are placed as pdag_to_dag places them, and where none qualifies, the node with no arrow
## out of it whose placement adds the fewest v-structures takes its neighbours as parents
## (dagk.cpdag_extension). Its choices between nodes follow `order` (a permutation of 1:n, default
## 1:n, the node order(1) first): learn_pc passes an order of the records' columns by their
## contents, so that the repair too does not depend on the order of the columns. C is the CPDAG
## of that DAG, which keeps every v-structure laid down. Either way C is a CPDAG:
## cpdag (pdag_to_dag (C)) is C.
##
## C uses the encoding of partially directed graphs: C(i, j) & ! C(j, i) is i -> j, C(i, j) &
## C(j, i) is i - j. orient holds the counts v_structures (those laid down), ambiguous (triples
## left unoriented by a tie), dropped (v-structures not laid down), dropped_why (of those: reverse,
## cycle, tie), conflicts (edges that v-structures of equal evidence orient both ways), repaired
## (the nodes the repair placed, 0 when the pattern had a consistent extension) and added (the
## v-structures the repair added).
function [C, orient] = pc_orient (A, sep, order)
  n = rows (A);
  if (nargin < 3)
    order = 1:n;
  endif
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
  reach = false (n);     # reach(a, b): a directed path of arrows from a to b
  clashed = false (n);
  why = struct ("reverse", 0, "cycle", 0, "tie", 0);
  nV = 0;
  t = 1;
  while (t <= rows (triples))
    last = t;
    while (last < rows (triples) && triples(last + 1, 4) == triples(t, 4))
      last += 1;
    endwhile
    g = triples(t:last, 1:3);
    t = last + 1;
    iz = sub2ind ([n, n], g(:, 1), g(:, 3));
    jz = sub2ind ([n, n], g(:, 2), g(:, 3));
    zi = sub2ind ([n, n], g(:, 3), g(:, 1));
    zj = sub2ind ([n, n], g(:, 3), g(:, 2));
    ## Against the arrows laid down: a reversal, or a path back from z to i or j.
    reverses = arrow(zi) | arrow(zj);
    cycles = ! reverses & (reach(zi) | reach(zj));
    why.reverse += nnz (reverses);
    why.cycle += nnz (cycles);
    keep = ! (reverses | cycles);
    ## Within the group: arrows both ways drop every v-structure that has one of them.
    new = false (n);
    new([iz(keep); jz(keep)]) = true;
    clash = new & new';
    tie = keep & (clash(iz) | clash(jz));
    clashed |= clash;
    why.tie += nnz (tie);
    keep &= ! tie;
    ## Within the group: arrows that close a cycle together drop the v-structures they belong to.
    if (any (keep))
      trial = add_arrows (reach, [g(keep, 1); g(keep, 2)], [g(keep, 3); g(keep, 3)]);
      loop = keep & (trial(zi) | trial(zj));
      why.cycle += nnz (loop);
      keep &= ! loop;
    endif
    if (any (keep))
      arrow([iz(keep); jz(keep)]) = true;
      reach = add_arrows (reach, [g(keep, 1); g(keep, 2)], [g(keep, 3); g(keep, 3)]);
      nV += nnz (keep);
    endif
  endwhile
  pattern = A;
  pattern(arrow') = false;    # i -> z removes z -> i
  [dag, forced] = dagk.cpdag_extension (pattern(order, order), "learn_pc", "repair");
  dag(order, order) = dag;
  C = dagk.dag_to_cpdag (dag, "learn_pc");
  patternV = v_structure_count (pattern & ! pattern', A);
  orient = struct ("v_structures", nV, "ambiguous", nAmbiguous,
                   "dropped", why.reverse + why.cycle + why.tie, "dropped_why", why,
                   "conflicts", nnz (triu (clashed)), "repaired", forced,
                   "added", v_structure_count (dag, A) - patternV);
endfunction

function key = key_of (sep, n)
  key = sub2ind ([n, n], sep.rows(:, 1), sep.rows(:, 2));
endfunction

## The transitive closure of reach with the arrows u(k) -> v(k) added.
function reach = add_arrows (reach, u, v)
  for k = 1:numel (u)
    if (reach(u(k), v(k)))
      continue;
    endif
    from = reach(:, u(k));
    from(u(k)) = true;
    to = reach(v(k), :);
    to(v(k)) = true;
    reach(from, to) = true;
  endfor
endfunction

## The unshielded colliders of the directed edges D of a graph of skeleton adj.
function c = v_structure_count (D, adj)
  c = 0;
  for z = find (sum (D, 1) >= 2)
    pa = find (D(:, z));
    c += nnz (triu (! adj(pa, pa), 1));
  endfor
endfunction

## A collider 1 -> 3 <- 2 with a tail 3 - 4 (Meek's first rule directs it 3 -> 4); the same
## skeleton with 3 in the separating set of 1 and 2 stays undirected.
%!test
%! A = logical ([0 0 1 0; 0 0 1 0; 1 1 0 1; 0 0 1 0]);
%! sep = struct ("rows", [1 2 0; 1 4 3; 2 4 3], "p", [0.5; 0.5; 0.5]);
%! [C, o] = learning.pc_orient (A, sep);
%! assert (C, logical ([0 0 1 0; 0 0 1 0; 0 0 0 1; 0 0 0 0]));
%! assert ([o.v_structures, o.ambiguous, o.conflicts, o.dropped, o.repaired], [1 0 0 0 0]);
%! sep.rows(1, 3) = 3;
%! assert (learning.pc_orient (A, sep), A);
