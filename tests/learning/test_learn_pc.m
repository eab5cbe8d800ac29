## learn_pc and its orientation: against the class of the true DAG when the separating sets are
## exact, on sampled records of a known network, and under a permutation of the columns.

## Records of an eight-node network with two v-structures, a chain and a shielded triangle.
%!function [data, dag] = eight_nodes (N, seed)
%!  rand ("state", seed);
%!  u = rand (N, 8);
%!  x1 = 1 + (u(:, 1) < 0.5);
%!  x2 = 1 + (u(:, 2) < 0.35);
%!  x3 = 1 + (u(:, 3) < 0.1 + 0.4 * (x1 == 2) + 0.4 * (x2 == 2));       # 1 -> 3 <- 2
%!  x4 = 1 + (u(:, 4) < 0.15 + 0.7 * (x3 == 2));                        # 3 -> 4
%!  x5 = 1 + floor (3 * min (0.999, u(:, 5) .* (0.4 + 0.6 * (x4 == 2))));  # 4 -> 5, 3 values
%!  x6 = 1 + (u(:, 6) < 0.8 - 0.6 * (x2 == 2));                         # 2 -> 6
%!  x7 = 1 + (u(:, 7) < 0.1 + 0.45 * (x6 == 2) + 0.4 * (x5 == 1));      # 6 -> 7 <- 5
%!  x8 = 1 + (u(:, 8) < 0.2 + 0.6 * (x7 == 2));                         # 7 -> 8
%!  data = [x1 x2 x3 x4 x5 x6 x7 x8];
%!  dag = false (8);
%!  dag(1, 3) = dag(2, 3) = dag(3, 4) = dag(4, 5) = dag(2, 6) = dag(6, 7) = dag(5, 7) = dag(7, 8) = true;
%!endfunction

## With exact separating sets (for a non-adjacent pair, the parents of the later one in a
## topological order) the orientation gives the class of the DAG: the v-structures and Meek's
## rules complete it (Meek, 1995). Random DAGs of up to eight nodes.
%!test
%! rand ("state", 11);
%! for trial = 1:60
%!   n = 2 + floor (rand () * 7);
%!   dag = triu (rand (n) < 0.4, 1);
%!   p = randperm (n);
%!   dag = dag(p, p);                 # node k is node p(k) of the ordered graph
%!   A = dag | dag';
%!   rows_ = zeros (0, 2 + n);
%!   for i = 1:n
%!     for j = i+1:n
%!       if (! A(i, j))
%!         later = i;
%!         if (p(j) > p(i))           # j comes later in the topological order
%!           later = j;
%!         endif
%!         S = find (dag(:, later))';
%!         rows_(end+1, :) = [i, j, S, zeros(1, n - numel (S))];
%!       endif
%!     endfor
%!   endfor
%!   sep = struct ("rows", rows_, "p", ones (rows (rows_), 1));
%!   C = learning.pc_orient (A, sep);
%!   assert (isequal (C, cpdag (dag)), sprintf ("trial %d", trial));
%! endfor

## Contradicting v-structures of equal evidence are both dropped, whatever the node numbers:
## 1 - 2 - 3 - 4 with 1, 3 and 2, 4 separated by nothing would give 1 -> 2 <- 3 and 2 -> 3 <- 4,
## which no DAG has together (either way 2 - 3 goes, it makes a third v-structure); the chain
## stays undirected, the class of the chain.
%!test
%! A = logical ([0 1 0 0; 1 0 1 0; 0 1 0 1; 0 0 1 0]);
%! sep = struct ("rows", [1 3; 1 4; 2 4], "p", [0.5; 0.5; 0.5]);
%! [C, o] = learning.pc_orient (A, sep);
%! want = A;
%! assert (C, want);
%! assert ([o.v_structures, o.conflicts, o.dropped, o.dropped_why.tie, o.repaired], [0 1 2 2 0]);
%! for p = perms (1:4)'
%!   q(p) = 1:4;                       # node p(k) becomes node k
%!   R = [sort(q(sep.rows), 2)];
%!   Cp = learning.pc_orient (A(p, p), struct ("rows", R, "p", sep.p));
%!   assert (Cp, want(p, p));
%! endfor
%! ## A tie (z in half of the separating sets) orients nothing.
%! A = logical ([0 1 0; 1 0 1; 0 1 0]);
%! [C, o] = learning.pc_orient (A, struct ("rows", [1 3 2; 1 3 0], "p", [0.2; 0.3]));
%! assert (C, A);
%! assert ([o.ambiguous, o.v_structures], [1, 0]);

## Sampled records: the class of the true DAG, and the same result, test for test, with the
## columns in another order.
%!test
%! [data, dag] = eight_nodes (30000, 3);
%! [C, info] = learn_pc (data);
%! c = compare_graphs (dag, C, "cpdag", true);
%! assert (c.shd <= 1, sprintf ("SHD %d", c.shd));
%! assert (c.recall, 1);
%! assert (info.tests, sum (info.tests_per_level));
%! assert (issymmetric (info.separated) && ! any (any (info.separated & (C | C'))));
%! for seed = 1:3
%!   rand ("state", seed);
%!   p = randperm (8);
%!   [Cp, infoP] = learn_pc (data(:, p));
%!   assert (Cp, C(p, p));
%!   assert (infoP.tests_per_level, info.tests_per_level);
%!   assert (infoP.separated, info.separated(p, p));
%!   [Cx, infoX] = learn_pc (data(:, p), "test", "x2", "alpha", 0.01);
%!   assert (Cx, learn_pc (data, "test", "x2", "alpha", 0.01)(p, p));
%! endfor

## The arity option: a value that never occurs changes the degrees of freedom, not the
## skeleton here; max_cond 0 stops after the marginal tests.
%!test
%! [data, dag] = eight_nodes (5000, 4);
%! [C, info] = learn_pc (data, "arity", [2 2 2 2 4 2 2 2], "max_cond", 0);
%! assert (info.max_level, 0);
%! assert (numel (info.tests_per_level), 1);
%! assert (info.tests, 28);
%! assert (all (all ((dag | dag') <= (C | C'))));

%!test
%! d = [1 2; 2 1; 1 1];
%! for a = {0, 1, -0.1, NaN, [0.1 0.2], "0.05"}
%!   try
%!     learn_pc (d, "alpha", a{1});
%!     error ("alpha %s was not refused", disp (a{1}));
%!   catch err
%!     assert (err.identifier, "dagkernels:learn_pc:option_value");
%!   end_try_catch
%! endfor
%! assert_refused (@() learn_pc (d, "test", "chi2"), 'learn_pc: test must be "g2" or "x2", not "chi2"');
%! assert_refused (@() learn_pc (d, "max_cond", 1.5), "learn_pc: max_cond must be a whole number of at least 0, or Inf, not 1.5");
%! assert_refused (@() learn_pc (d, "arity", [2 1]), "arity", "part");

## The function's own blocks: a collider and a chain sampled with many records, Meek's first
## rule, max_cond, and the refusals of each option.
%!test
%! for f = {"learn_pc", "compare_graphs"}
%!   [pass, total] = test (f{1}, "quiet");
%!   assert (pass == total, "%s: %d of %d blocks pass", f{1}, pass, total);
%! endfor
