## loopIfAdded and loopIfFlipped against a reachability reference, the known graphs, the complete
## DAG of 40 nodes, graphs with cycles, classes read by value, node numbers and the refusals.

%!function A = edges (n, list)
%!  ## list rows: from, to, value
%!  A = zeros (n);
%!  for r = 1:rows (list)
%!    A(list(r, 1), list(r, 2)) = list(r, 3);
%!  endfor
%!endfunction

%!function [added, flipped] = ref_loops (A, s, t)
%!  R = ref_reach (A);
%!  added = s == t || A(t, s) != 0 || R(t, s);
%!  v = [1:s-1, s+1:rows(A)];
%!  flipped = any (R(s, v) & (A(v, t) == 1).');
%!endfunction

%!test
%! cases = {                                                    # added?, n, edges, s, t, want
%!   true,  3, zeros(0, 3),                      2, 2, 1;
%!   true,  3, zeros(0, 3),                      1, 2, 0;
%!   true,  2, [2 1 1],                          1, 2, 1;
%!   true,  2, [2 1 2],                          1, 2, 1;
%!   true,  2, [2 1 -1],                         1, 2, 1;
%!   true,  3, [2 3 1; 3 1 1],                   1, 2, 1;
%!   true,  3, [2 3 1; 3 1 2],                   1, 2, 0;
%!   false, 2, [1 2 1],                          1, 2, 0;
%!   false, 4, [1 2 1; 2 3 1; 3 4 1],            1, 2, 0;
%!   false, 3, [1 2 1; 1 3 1; 3 2 1],            1, 2, 1;
%!   false, 3, [1 3 1; 3 2 1],                   1, 2, 1;
%!   false, 3, [1 2 1; 2 3 1],                   2, 2, 0;
%! };
%! for c = 1:rows (cases)
%!   [isAdded, n, list, s, t, want] = cases{c, :};
%!   A = edges (n, list);
%!   if (isAdded)
%!     got = loopIfAdded (A, s, t);
%!   else
%!     got = loopIfFlipped (A, s, t);
%!   endif
%!   assert ([c, got], [c, want]);         # the case number shows in a failure
%!   assert (class (got), "double");
%!   assert (size (got), [1 1]);
%! endfor

%!test
%! ## Random DAGs over a random node order, every pair of nodes, against the reference.
%! rand ("seed", 5);
%! for trial = 1:60
%!   n = 1 + mod (trial, 12);
%!   p = randperm (n);
%!   A = zeros (n);
%!   A(p, p) = triu (rand (n) < 0.1 + 0.5 * rand (), 1);
%!   for s = 1:n
%!     for t = 1:n
%!       [added, flipped] = ref_loops (A, s, t);
%!       assert ([loopIfAdded(A, s, t), loopIfFlipped(A, s, t)], double ([added, flipped]));
%!     endfor
%!   endfor
%! endfor

%!test
%! ## Graphs with cycles (self-loops too) end with the reachability answer.
%! rand ("seed", 6);
%! for trial = 1:40
%!   n = 1 + mod (trial, 9);
%!   A = double (rand (n) < 0.3);
%!   for s = 1:n
%!     for t = 1:n
%!       [added, flipped] = ref_loops (A, s, t);
%!       assert ([loopIfAdded(A, s, t), loopIfFlipped(A, s, t)], double ([added, flipped]));
%!     endfor
%!   endfor
%! endfor
%! assert (loopIfFlipped (ones (3), 1, 2), 1);
%! assert (loopIfAdded (edges (3, [2 3 1; 3 2 1]), 1, 2), 0);

%!test
%! ## The complete DAG of 40 nodes: a search over all paths would take about 2^38 steps.
%! A = triu (ones (40), 1);
%! tic;
%! assert (loopIfAdded (A, 1, 2), 0);
%! assert (loopIfAdded (A, 40, 1), 1);
%! assert (loopIfFlipped (A, 1, 40), 1);
%! assert (loopIfFlipped (A, 1, 2), 0);
%! assert (loopIfFlipped (A, 40, 1), 0);
%! assert (toc < 1);

%!test
%! ## Logical and integer matrices are read by value; node numbers are truncated after the
%! ## subtraction of one, so 2.9 names node 2 and 0.5 node 1.
%! A = edges (3, [1 3 1; 3 2 1]);
%! for B = {logical(A), int8(A), uint32(A), single(A)}
%!   assert (loopIfFlipped (B{1}, 1, 2), 1);
%!   assert (loopIfAdded (B{1}, 2, 1), 1);
%! endfor
%! assert (loopIfFlipped (A, 1.5, 2.9), 1);
%! assert (loopIfAdded (A, 2, 0.5), 1);
%! assert (loopIfAdded (A, int8 (2), 1), 1);

%!test
%! assert_refused (@() loopIfAdded (zeros (3, 4), 1, 2), "loopIfAdded: dag must be a square adjacency matrix");
%! assert_refused (@() loopIfFlipped (zeros (3, 4), 1, 2), "loopIfFlipped: dag must be a square adjacency matrix");
%! assert_refused (@() loopIfAdded (zeros (3), 1), "loopIfAdded: isCyclic(dag,source,sink)");
%! assert_refused (@() loopIfAdded (zeros (3), 1, 2, 3), "loopIfAdded: isCyclic(dag,source,sink)");
%! assert_refused (@() loopIfFlipped (zeros (3), 1), "loopIfFlipped: loopIfFlipped(dag,source,sink)");
%! assert_refused (@() loopIfFlipped (zeros (3), 1, 2, 3), "loopIfFlipped: loopIfFlipped(dag,source,sink)");
%! assert_refused (@() loopIfAdded (zeros (3), 0, 2),
%!                 "loopIfAdded: source 0 names no node: expected a node number from 1 to 3");
%! assert_refused (@() loopIfFlipped (zeros (3), 1, 4),
%!                 "loopIfFlipped: sink 4 names no node: expected a node number from 1 to 3");
%! assert_refused (@() loopIfFlipped (zeros (3), NaN, 1),
%!                 "loopIfFlipped: source NaN names no node: expected a node number from 1 to 3");
%! assert_refused (@() loopIfAdded (zeros (3), 1, 1e10),
%!                 "loopIfAdded: sink 10000000000 names no node: expected a node number from 1 to 3");
%! assert_refused (@() loopIfAdded (zeros (0), 1, 1),
%!                 "loopIfAdded: source 1 names no node: the graph has no nodes");
%! assert_refused (@() loopIfAdded (zeros (3), [], 1), "loopIfAdded: source must not be empty");
%! assert_refused (@() loopIfAdded ({zeros(3)}, 1, 2),
%!                 "loopIfAdded: the adjacency matrix must be a numeric array, not of class cell");
%! assert_refused (@() loopIfFlipped (sparse (zeros (3)), 1, 2),
%!                 "loopIfFlipped: the adjacency matrix must be a full (not sparse) numeric array");
