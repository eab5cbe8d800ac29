## learn_dag's exact method and the bestDag plug-in: the best DAG against a brute force over every
## DAG of up to 5 nodes, its score against score_dag, the tie rule, refusals, thread count.

%!function [best, dags] = best_of_all_dags (data, o)
%!  n = columns (data);
%!  w = ref_family_table (data, max (data, [], 1), o.score, 1, o.max_parents, o.blacklist, o.whitelist);
%!  codes = all_dags (n);
%!  logw = ref_dag_weights (codes, n, w);
%!  best = max (logw);
%!  dags = codes(logw >= best - 1e-9 * abs (best));
%!endfunction

%!function code = dag_code (dag)
%!  n = rows (dag);
%!  [a, b] = find (dag);
%!  code = sum (2 .^ ((a - 1) * n + b - 1));
%!endfunction

%!test
%! none = @(n) struct ("score", "bdeu", "max_parents", 3, "blacklist", false (n), "whitelist", false (n));
%! cases = {random_records(100, [2 2], 1),       none(2)
%!          random_records(200, [2 3 2], 2),     none(3)
%!          random_records(300, [2 2 3 2], 3),   none(4)
%!          random_records(300, [3 2 2 2 3], 4), none(5)
%!          random_records(60, [2 2 2 2 2], 5),  setfield(none(5), "max_parents", 1)
%!          random_records(400, [2 3 2 2 2], 6), setfield(none(5), "score", "bic")
%!          random_records(400, [2 2 2 2 2], 8), setfield(none(5), "score", "k2")};
%! bl = false (5); bl(1, 2) = true; bl(2, 1) = true;
%! wl = false (5); wl(4, 3) = true;
%! o = none(5); o.blacklist = bl; o.whitelist = wl; o.max_parents = 2;
%! cases(end + 1, :) = {random_records(300, [2 2 2 2 2], 9), o};
%! for c = 1:rows (cases)
%!   [data, o] = cases{c, :};
%!   [best, dags] = best_of_all_dags (data, o);
%!   [dag, info] = learn_dag (data, "method", "exact", "score", o.score, "max_parents", o.max_parents,
%!                            "blacklist", o.blacklist, "whitelist", o.whitelist, "verbose", false);
%!   assert (any (dag_code (dag) == dags), sprintf ("case %d: not a best DAG", c));
%!   assert (info.score, best, 1e-9 * abs (best));
%!   assert (info.score, score_dag (dag, data, "score", o.score), 0);
%!   assert (info.exact.score, info.score, 1e-9 * abs (best));
%!   assert (! any (dag(o.blacklist)));
%!   assert (all (dag(o.whitelist)));
%!   assert (all (sum (dag, 1) <= o.max_parents));
%! endfor

## Ties: among equal families the one listed first, among equal sinks the lowest-numbered node.
%!test
%! ## Both DAGs over two nodes score 1: node 1 is the sink of the full set, so it takes node 2.
%! assert (bestDag (2, [1 1 2 2], [0 2 0 1], [0 1 0 1]), [2 3]);
%! ## Listed the other way round, still node 1 the sink; its family found by its place in the list.
%! assert (bestDag (2, [2 2 1 1], [1 0 2 0], [1 0 1 0]), [3 2]);
%! ## Node 1 scores the same with {2} and {3}; as the sink of every best total it reads all
%! ## other nodes, and the family listed first wins.
%! assert (bestDag (3, [1 1 2 3], [2 4 0 0], [5 5 0 0]), [1 3 4]);
%! assert (bestDag (3, [1 1 2 3], [4 2 0 0], [5 5 0 0]), [1 3 4]);
%! ## Node 3 ties {1} and {2}, but node 1 goes first as the sink: node 3 then reads {2} only.
%! assert (bestDag (3, [1 2 3 3], [0 0 1 2], [0 0 5 5]), [1 2 4]);

%!test
%! [chosen, score, t] = bestDag (0, [], [], []);
%! assert (size (chosen), [1 0]);
%! assert (score, 0);
%! assert (size (t), [1 2]);
%! [chosen, score] = bestDag (1, 1, uint32 (0), 2);
%! assert ([chosen score], [1 2]);

## The same DAG on one thread and on every core, and from one run to the next.
%!test
%! data = random_records (2000, 2 + mod (0:15, 2), 12);
%! saved = getenv ("OMP_NUM_THREADS");
%! unwind_protect
%!   setenv ("OMP_NUM_THREADS", "1");
%!   [one, infoOne] = learn_dag (data, "method", "exact", "verbose", false);
%!   setenv ("OMP_NUM_THREADS", "");
%!   [all, infoAll] = learn_dag (data, "method", "exact", "verbose", false);
%!   again = learn_dag (data, "method", "exact", "verbose", false);
%! unwind_protect_cleanup
%!   setenv ("OMP_NUM_THREADS", saved);
%! end_unwind_protect
%! assert (isequal (one, all, again));
%! assert (isequal (infoOne.exact.score, infoAll.exact.score));

## Stage lines with their times when asked for, and none by default at a small size.
%!test
%! data = random_records (50, [2 2 2], 1);
%! out = evalc ("learn_dag (data, 'method', 'exact', 'verbose', true);");
%! for stage = {"scored 12 families", "best parent sets", "best sinks"}
%!   assert (! isempty (strfind (out, stage{1})), ["missing: " stage{1}]);
%! endfor
%! assert (isempty (evalc ("learn_dag (data, 'method', 'exact');")));

%!error <31 variables are more than the 30> learn_dag (ones (2, 31), "method", "exact", "solver", "dp")
%!error <no DAG can be built> bestDag (2, [1 2], [2 1], [0 0])
%!error <no DAG can be built> bestDag (1, 1, 0, -Inf)
%!error <families 1 and 3 are the same> bestDag (2, [1 2 1], [2 0 2], [0 0 0])
%!error <parents\(1\) holds node 1, its own child> bestDag (2, [1 2], [1 0], [0 0])
%!error <parents\(2\) is 4; a parent set is a node mask from 0 to 2\^2 - 1> bestDag (2, [1 2], [0 4], [0 0])
%!error <child\(2\) is 3; it must be a node number 1..2> bestDag (2, [1 3], [0 0], [0 0])
%!error <scores\(1\) is NaN> bestDag (1, 1, 0, NaN)
%!error <scores\(1\) is Inf> bestDag (1, 1, 0, Inf)
%!error <nNodes must be a whole number from 0 to 30, not 31> bestDag (31, 1, 0, 0)
%!error <as many elements> bestDag (2, [1 2], 0, [0 0])
%!error <usage> bestDag (2, [1 2], [0 0])
%!error <finding the best DAG of 30 nodes with 30 families takes 141.47 GB of memory> bestDag (30, 1:30, zeros (1, 30), zeros (1, 30))
