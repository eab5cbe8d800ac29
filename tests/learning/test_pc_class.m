## learn_pc always returns a class a DAG fits, keeps its independence of the column order when
## orientations conflict, treats tests with too few records per degree of freedom as
## independences, and stops at its budget of tests with a warning.

## Small samples of random networks, where v-structures contradict one another and cycles and
## patterns without an extension arise: the result is always a CPDAG (pdag_to_dag accepts it and
## cpdag gives it back), and the same class, permuted, with the columns permuted. The cases
## include ones whose v-structures closed a cycle and ones that needed the repair (of 120 here,
## the orientation without those rules gave 4 graphs that no DAG fits).
%!test
%! seen = struct ("cycle", 0, "repaired", 0, "reverse", 0);
%! for cfg = [8 60 0.2; 12 80 0.2]'
%!   n = cfg(1);
%!   for seed = 1:60
%!     net = random_network (n, 3, 2 + mod (seed, 2), seed);
%!     ar = cellfun (@numel, net.states);
%!     data = sample_bn (net, cfg(2) + 20 * mod (seed, 5), seed);
%!     [C, info] = learn_pc (data, "arity", ar, "alpha", cfg(3));
%!     what = sprintf ("n %d seed %d", n, seed);
%!     assert (isequal (cpdag (pdag_to_dag (C)), C), what);
%!     assert (info.dropped, info.dropped_why.reverse + info.dropped_why.cycle + info.dropped_why.tie);
%!     seen.cycle += info.dropped_why.cycle;
%!     seen.reverse += info.dropped_why.reverse;
%!     seen.repaired += info.repaired > 0;
%!     rand ("state", seed);
%!     p = randperm (n);
%!     Cp = learn_pc (data(:, p), "arity", ar(p), "alpha", cfg(3));
%!     assert (isequal (Cp, C(p, p)), what);
%!   endfor
%! endfor
%! assert (seen.cycle >= 1 && seen.repaired >= 3 && seen.reverse >= 100, disp (seen));

## A cycle of v-structure arrows: 1 -> 2 <- 4, 2 -> 3 <- 5 and 3 -> 1 <- 6 cannot all hold; the
## weakest (the smallest separating p-value) is dropped, whichever it is and whatever the node
## numbers. The two left force the third edge of the triangle against its v-structure's arrow,
## which makes a v-structure with the dropped one's other node: the repair adds it.
%!test
%! A = false (6);
%! A(sub2ind ([6 6], [1 2 3 4 5 6], [2 3 1 2 3 1])) = true;
%! A |= A';
%! ## 1, 4 | {}; 2, 5 | {}; 3, 6 | {}; the other pairs separated by their middle node or by {}.
%! rows_ = [1 4 0; 2 5 0; 3 6 0; 3 4 2; 1 5 3; 2 6 1; 4 5 0; 4 6 0; 5 6 0];
%! triple = [1 4 2; 2 5 3; 3 6 1];          # i, j, collider z of each v-structure
%! for weakest = 1:3
%!   p = [0.9; 0.8; 0.7; 0.5 * ones(6, 1)];
%!   p([weakest, 3]) = p([3, weakest]);
%!   sep = struct ("rows", rows_, "p", p);
%!   [C, o] = learning.pc_orient (A, sep);
%!   assert ([o.v_structures, o.dropped_why.cycle, o.repaired, o.added], [2 1 1 1]);
%!   assert (cpdag (pdag_to_dag (C)), C);
%!   for k = 1:3
%!     t = triple(k, :);
%!     assert (C(t(1), t(3)) && ! C(t(3), t(1)) && C(t(2), t(3)) && ! C(t(3), t(2)), k != weakest);
%!   endfor
%!   for q = perms (1:6)(1:37:end, :)'
%!     r(q) = 1:6;                           # node q(k) becomes node k
%!     sq = struct ("rows", [sort(r(rows_(:, 1:2)), 2), [0; 0; 0; r(rows_(4:6, 3))'; 0; 0; 0]], "p", p);
%!     Cq = learning.pc_orient (A(q, q), sq, r);
%!     assert (Cq, C(q, q));
%!   endfor
%! endfor

## An undirected four-cycle without a chord and no v-structure found has no consistent extension:
## the repair adds one v-structure, and with the order of the nodes given along with them, the
## same class comes back under every numbering.
%!test
%! A = logical ([0 1 0 1; 1 0 1 0; 0 1 0 1; 1 0 1 0]);
%! sep = struct ("rows", [1 3 2; 1 3 4; 2 4 1; 2 4 3], "p", [0.3; 0.4; 0.5; 0.6]);
%! [C, o] = learning.pc_orient (A, sep);
%! assert ([o.v_structures, o.repaired, o.added], [0 1 1]);
%! assert (cpdag (pdag_to_dag (C)), C);
%! assert (C | C', A);
%! order = [3 1 4 2];
%! C = learning.pc_orient (A, sep, order);
%! for q = perms (1:4)'
%!   r(q) = 1:4;
%!   sq = struct ("rows", [sort(r(sep.rows(:, 1:2)), 2), r(sep.rows(:, 3))'], "p", sep.p);
%!   assert (learning.pc_orient (A(q, q), sq, r(order)), C(q, q));
%! endfor

## Too few records per degree of freedom: x and y of 30 values, y mostly a copy of x, from 300
## records (df 841): by default the test counts as independence, with the rule off the edge
## stays; two binary columns of the same records keep their edge (df 1).
%!test
%! rand ("state", 4);
%! N = 300;
%! x = 1 + floor (30 * rand (N, 1));
%! y = x;
%! flip = rand (N, 1) < 0.3;
%! y(flip) = 1 + floor (30 * rand (nnz (flip), 1));
%! [~, ~, df] = ciTests ([x y], [30 30], 1, 2, [], "g2");
%! assert (N < 5 * df);
%! [C, info] = learn_pc ([x y]);
%! assert (C, false (2));
%! assert (info.too_few, 1);
%! assert (info.separated, logical ([0 1; 1 0]));
%! [C, info] = learn_pc ([x y], "min_records_per_df", 0);
%! assert (C, logical ([0 1; 1 0]));
%! assert (info.too_few, 0);
%! assert (learn_pc ([x y], "min_records_per_df", N / df - 0.01), logical ([0 1; 1 0]));
%! assert (learn_pc (1 + [x y > 15]), logical ([0 1; 1 0]));

## The budget: a star of 7 binary nodes needs 7 * 6 * 5 = 210 tests given one node (counted
## from each end); max_tests 200 stops before them with the warning, the marginal tests' skeleton
## (complete) left as it stands, and max_tests 210 lets them run.
%!test
%! rand ("state", 6);
%! N = 3000;
%! hub = 1 + (rand (N, 1) < 0.5);
%! data = [hub, 1 + (rand (N, 6) < 0.15 + 0.7 * (hub == 2))];
%! id = "dagkernels:learn_pc:test_budget";
%! state = warning ("query", id);
%! unwind_protect
%!   warning ("error", id);
%!   try
%!     learn_pc (data, "max_tests", 200);
%!     error ("the budget was not hit");
%!   catch err
%!     assert (err.identifier, id);
%!     assert (err.message, "learn_pc: conditioning sets of 1 nodes would need up to 210 tests, over max_tests (200): the skeleton stops after sets of 0 nodes, with 21 edges");
%!   end_try_catch
%!   warning ("off", id);
%!   [C, info] = learn_pc (data, "max_tests", 200);
%!   assert ([info.stopped, info.max_level, info.tests], [1 0 21]);
%!   assert (C | C', ! eye (7));
%!   assert (cpdag (pdag_to_dag (C)), C);
%!   [C, info] = learn_pc (data, "max_tests", 210);
%!   assert (info.stopped, -1);
%!   assert (C, [false, true(1, 6); true(6, 1), false(6)]);
%! unwind_protect_cleanup
%!   warning (state.state, id);
%! end_unwind_protect

%!test
%! d = [1 2; 2 1; 1 1];
%! for r = {-1, NaN, Inf, [1 2], "5"}
%!   try
%!     learn_pc (d, "min_records_per_df", r{1});
%!     error ("min_records_per_df %s was not refused", disp (r{1}));
%!   catch err
%!     assert (err.identifier, "dagkernels:learn_pc:option_value");
%!   end_try_catch
%! endfor
%! for b = {0, 1.5, -Inf, NaN, "10"}
%!   try
%!     learn_pc (d, "max_tests", b{1});
%!     error ("max_tests %s was not refused", disp (b{1}));
%!   catch err
%!     assert (err.identifier, "dagkernels:learn_pc:option_value");
%!   end_try_catch
%! endfor
%! assert_refused (@() learn_pc (d, "max_tests", 0), "learn_pc: max_tests must be a whole number of at least 1, or Inf, not 0");
%! assert_refused (@() learn_pc (d, "min_records_per_df", -1), "learn_pc: min_records_per_df must be a finite number of at least 0, not -1");
