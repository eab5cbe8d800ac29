## learn_dag's exact method by its two solvers: the order-graph search (orderSearch) against the
## dynamic programme (bestDag) on random records, the time limit's DAG and bound, the solver
## options and their refusals, the plug-in's own refusals.

%!function [d1, i1, d2, i2] = both_solvers (data, varargin)
%!  [d1, i1] = learn_dag (data, "method", "exact", "solver", "dp", "verbose", false, varargin{:});
%!  [d2, i2] = learn_dag (data, "method", "exact", "solver", "search", "verbose", false, varargin{:});
%!endfunction

## The same score and, under the tie rule, the same DAG, on records of 5 to 22 variables of
## arities 2 to 4, several seeds, with and without edge lists and parent limits.
%!test
%! cases = {5, 2, 300, {}; 6, 3, 800, {}; 8, 4, 500, {}; 9, 2, 2000, {"max_parents", 2}
%!          10, 3, 1500, {"score", "bic"}; 12, 4, 3000, {}; 13, 2, 400, {"score", "k2"}
%!          14, 3, 5000, {}; 16, 2, 2500, {}; 17, 4, 1200, {"max_parents", 2}; 18, 3, 4000, {}
%!          22, 2, 1500, {"max_parents", 2}};
%! for c = 1:rows (cases)
%!   [n, top, N, extra] = cases{c, :};
%!   for seed = c + [0 100]
%!     arity = 2 + mod ((0:n - 1) * seed, top - 1);
%!     data = random_records (N, arity, seed);
%!     [d1, i1, d2, i2] = both_solvers (data, extra{:});
%!     what = sprintf ("n %d seed %d", n, seed);
%!     assert (abs (i2.score - i1.score) <= 1e-9 * abs (i1.score), what);
%!     assert (isequal (d1, d2), what);
%!     assert ({i1.solver, i2.solver, i1.optimal, i2.optimal}, {"dp", "search", true, true});
%!     assert ([i1.bound, i2.bound], [i1.score, i2.score]);
%!     assert (i2.exact.kept, sum (i2.exact.kept_per_node));
%!     assert (i2.exact.kept < i2.exact.families);
%!   endfor
%! endfor

## The edge lists hold in the search as in the programme.
%!test
%! data = random_records (2000, [2 3 2 4 2 3 2 2 3], 7);
%! bl = false (9); bl(1, 2:4) = true; bl(5, 6) = true;
%! wl = false (9); wl(9, 8) = true; wl(7, 3) = true;
%! [d1, i1, d2, i2] = both_solvers (data, "blacklist", bl, "whitelist", wl);
%! assert (isequal (d1, d2));
%! assert (! any (d2(bl)) && all (d2(wl)));
%! assert (i2.score, i1.score, 1e-9 * abs (i1.score));

## The figures per variable follow the columns: the same records with the columns shuffled give
## the same DAG, kept sets and components, shuffled; every edge runs within a component or from
## an earlier one to a later one.
%!test
%! net = random_network (10, 2, 2 + mod (0:9, 3), 5);
%! data = sample_bn (net, 3000, 2);
%! [d, i] = learn_dag (data, "method", "exact", "solver", "search", "verbose", false);
%! p = [4 9 1 7 10 2 6 3 8 5];
%! [dp, ip] = learn_dag (data(:, p), "method", "exact", "solver", "search", "verbose", false);
%! assert (isequal (dp, d(p, p)));
%! assert ({ip.exact.kept_per_node, ip.exact.components}, {i.exact.kept_per_node(p), i.exact.components(p)});
%! assert (max (i.exact.components) > 1);
%! [from, to] = find (d);
%! assert (all (i.exact.components(from) <= i.exact.components(to)));

## "auto" takes the programme on small problems, the search beyond and under a time limit.
%!test
%! data = random_records (200, [2 2 2 2], 3);
%! [~, a] = learn_dag (data, "method", "exact", "verbose", false);
%! [~, b] = learn_dag (data, "method", "exact", "time_limit", 100, "verbose", false);
%! assert ({a.solver, b.solver}, {"dp", "search"});
%! assert (b.optimal);
%! assert (b.score, a.score, 1e-9 * abs (a.score));

## A time limit too short for the proof: an acyclic DAG of its score, and a bound above it that
## no DAG beats (tabu search's best included); without the limit the same records are proven.
%!test
%! data = random_records (3000, 2 + mod (0:39, 3), 11);
%! [dag, info] = learn_dag (data, "method", "exact", "time_limit", 0.05, "verbose", false);
%! assert (isempty (dagk.find_cycle (dag)));
%! assert (info.score, score_dag (dag, data), 1e-9 * abs (info.score));
%! assert (all (sum (dag, 1) <= 3));
%! if (! info.optimal)
%!   assert (info.exact.stopped, "time_limit");
%!   assert (info.bound > info.score);
%! endif
%! [~, tabu] = learn_dag (data, "method", "tabu", "verbose", false);
%! assert (info.bound >= tabu.score - 1e-9 * abs (tabu.score));

%!error <learn_dag: solver must be "auto", "dp" or "search", not "astar"> learn_dag ([1 2; 2 1], "method", "exact", "solver", "astar")
%!error <learn_dag: time_limit must be a positive number of seconds, or Inf, not -1> learn_dag ([1 2; 2 1], "method", "exact", "time_limit", -1)
%!error <learn_dag: time_limit must be .* not "5"> learn_dag ([1 2; 2 1], "method", "exact", "time_limit", "5")
%!error <learn_dag: time_limit applies to the "search" solver, not to "dp"> learn_dag ([1 2; 2 1], "method", "exact", "solver", "dp", "time_limit", 5)
%!error <learn_dag: option "solver" is not used by the "hill-climb" method> learn_dag ([1 2; 2 1], "solver", "dp")
%!error <learn_dag: 129 variables are more than the 128 that exact learning takes> learn_dag (ones (2, 129), "method", "exact", "solver", "search", "max_parents", 0)
%!error <learn_dag: 31 variables are more than the 30> learn_dag (ones (2, 31), "method", "exact", "solver", "dp", "max_parents", 0)

## The plug-in: the example of its help, its refusals by identifier.
%!test
%! assert (orderSearch (2, [1 1 2 2], [0; 2; 0; 1], [-5 -4 -5 -3]), [1 4]);
%! [c, s, b, st] = orderSearch (0, [], zeros (0, 1), []);
%! assert ({c, s, b, st.optimal}, {zeros(1, 0), 0, 0, true});
%! calls = {@() orderSearch (2, [1 3], [0; 0], [0 0]),          "value"
%!          @() orderSearch (2, [1 1], [0; 0], [0 0]),          "duplicate"
%!          @() orderSearch (2, [1 2], [1; 0], [0 0]),          "value"
%!          @() orderSearch (3, [1 2], [2 2; 0 0], [0 0]),      "value"
%!          @() orderSearch (2, [1 2], [0; 0], [0 NaN]),        "value"
%!          @() orderSearch (2, [1 2], [0; 0; 0], [0 0]),       "size"
%!          @() orderSearch (2, [1 2], [0; 0], [0 0], 0),       "value"
%!          @() orderSearch (2, [1 2], [2; 1], [0 0]),          "nodag"
%!          @() orderSearch (129, 1, 0, 0),                     "value"
%!          @() orderSearch (2, [1 2], [0; 0], [0 0], [], false, 1),      "size"
%!          @() orderSearch (2, [1 2], [0; 0], [0 0], [], false, [1 1]),  "value"
%!          @() orderSearch (2, [1 2], [0; 0], [0 0], [], false, [1 3]),  "value"};
%! for k = 1:rows (calls)
%!   try
%!     calls{k, 1} ();
%!     error ("test:accepted", "call %d was accepted", k);
%!   catch err
%!     assert (err.identifier, ["dagkernels:orderSearch:" calls{k, 2}], sprintf ("call %d: %s", k, err.message));
%!   end_try_catch
%! endfor

## A list too long to hold is refused at once with the figure, under a 3 GB address-space limit.
%!testif ; isempty (strfind (getenv ("LD_PRELOAD"), "asan"))
%! cli = fullfile (OCTAVE_HOME (), "bin", "octave-cli");
%! code = ["c = ones (2^25, 1, 'uint8'); t0 = tic (); try, orderSearch (1, c, zeros (2^25, 0), 0 * c); " ...
%!         "disp ('accepted'); catch err, printf ('%s|%s|%.3f\\n', err.identifier, err.message, toc (t0)); end_try_catch"];
%! cmd = sprintf ("ulimit -v 3000000; '%s' --norc --no-gui --quiet --no-history --eval \"addpath ('%s'); %s\" 2>&1",
%!                cli, getenv ("DAGK_MEX_DIR"), code);
%! [~, out] = system (cmd);
%! parts = regexp (out, '([^|\n]*)\|([^|\n]*)\|([\d.]+)', "tokens", "once");
%! assert (numel (parts), 3, out);
%! assert (parts{1}, "dagkernels:orderSearch:memory");
%! assert (! isempty (strfind (parts{2}, "searching the order graph of 1 nodes with 33554432 families takes")), parts{2});
%! assert (str2double (parts{3}) < 1);
