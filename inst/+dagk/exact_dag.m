## [dag, info] = dagk.exact_dag (data, opts)
## The highest-scoring DAG under opts (arity, score, ess, max_parents, blacklist, whitelist,
## verbose; solver and time_limit as dagk.exact_solver checked them), by the solver that fits:
## "dp", the dynamic programme over all 2^n subsets (dagk.exact_best_dag: up to 30 variables,
## fastest up to kAutoDpNodes where its tables fit in memory), or "search", A* over the order graph on the parent sets that beat
## their subsets (the orderSearch plug-in: up to 128 variables, as far as its memory goes).
## "auto" takes the programme up to kAutoDpNodes variables when its n 2^(n-1) + 2^n doubles fit
## and no time limit is given, the search otherwise. Both break ties alike: a node takes the parent set listed first among its best.
## info: solver, optimal (proven), bound (no DAG scores above it; the score when optimal),
## families, score (as the solver added it), and the solver's own figures: for the search,
## stopped ("", "time_limit", "memory"), expanded, generated, states, kept, kept_per_node,
## components (each variable's component of the graph of potential parents, numbered so that
## parents come first; the search takes one component at a time), greedy_score (the first
## DAG's, from a tabu search and the search's own greedy walk), root_bound, table_bytes,
## database_bytes; time (seconds: scores, the tabu search, then the solver's stages).
function [dag, info] = exact_dag (data, opts)
  ## Past this the programme's tables (15.6 GB at 27 variables) outgrow most machines. Up to it
  ## the programme's time depends on n alone, the search's on the records (child, 20 variables:
  ## 0.82 s against the search's 0.23 s; insurance, 27: 16.8 s against 6.7 s).
  kAutoDpNodes = 26;
  ## The search's masks hold 128 nodes.
  kMostSearchNodes = 128;
  n = columns (data);
  ## Both solvers run on the columns in the order of their data keys (dagk.column_keys), so that
  ## their ties (the parent set listed first, the lowest-numbered sink) fall alike in a file whose
  ## columns come in another order.
  [data, opts, back] = dagk.in_rank_order (data, opts);
  solver = opts.solver;
  if (strcmp (solver, "auto"))
    if (n <= kAutoDpNodes && isempty (opts.time_limit)
        && dagk.memory_fits (8 * (n * 2^max (n - 1, 0) + 2^n)))
      solver = "dp";
    else
      solver = "search";
    endif
  endif
  if (strcmp (solver, "dp"))
    [dag, info] = dagk.exact_best_dag (data, opts);
    info = orderfields_first (info, struct ("solver", "dp", "optimal", true, "bound", info.score));
    dag = dag(back, back);
    return;
  endif

  report = dagk.progress_line ("learn_dag", opts.verbose, false);
  clock = tic ();
  [child, parents] = dagk.exact_families ("learn_dag", n, opts, kMostSearchNodes);
  scores = familyScores (data, opts.arity, child, parents, opts.score, opts.ess);
  t.scores = toc (clock);
  dagk.progress_line (report, clock, "exact: scored %d families", numel (child));
  ## The package's tabu search gives the search a first DAG: in the order of its graph each node
  ## takes its best kept set within the nodes before it, which scores at least as much, so the
  ## search prunes from there and never returns less than the tabu search finds.
  climb = opts;
  climb.method = "tabu";
  climb.start = [];
  ## Only its order matters, so its best graph is taken as found, its tied edges left unturned.
  [~, best] = dagk.greedy_search ("search", dagk.greedy_search ("start", data, [], climb), []);
  [~, start] = dagk.find_cycle (best.G);
  t.greedy = toc (clock) - t.scores;
  dagk.progress_line (report, clock, "exact: a tabu search's DAG to start from");
  [chosen, score, bound, s] = orderSearch (n, child, parents, scores, opts.time_limit,
                                           isequal (report.on, true), start);
  t.prune = s.time(1);
  t.bounds = s.time(2);
  t.search = s.time(3);
  info = struct ("solver", "search", "optimal", s.optimal, "bound", bound,
                 "families", numel (child), "score", score, "stopped", s.stopped,
                 "expanded", s.expanded, "generated", s.generated, "states", s.states,
                 "kept", s.kept, "kept_per_node", s.kept_per_node(back),
                 "components", s.components(back), "greedy_score", s.greedy_score,
                 "root_bound", s.root_bound, "table_bytes", s.table_bytes,
                 "database_bytes", s.database_bytes, "time", t);
  if (strcmp (s.stopped, "memory"))
    warning ("dagkernels:learn_dag:search_memory",
             "learn_dag: the search filled the memory it could have (%.2f GB) after %d states; the DAG returned scores %.6f, at most %.6f below the best",
             s.table_bytes / 1e9, s.expanded, score, bound - score);
  endif
  dag = false (n);
  for i = 1:n
    p = parents(chosen(i), :);
    dag(p(p > 0), i) = true;
  endfor
  dag = dag(back, back);
endfunction

## info with the fields of `first` placed before its own.
function info = orderfields_first (info, first)
  for name = fieldnames (info)'
    first.(name{1}) = info.(name{1});
  endfor
  info = first;
endfunction

%!shared opts
%! opts = struct ("arity", [2 2 2], "score", "bdeu", "ess", 1, "max_parents", 3,
%!                "blacklist", false (3), "whitelist", false (3), "verbose", false,
%!                "solver", "auto", "time_limit", [], "tabu_length", 10, "tabu_steps", 30);

## Both solvers on records of three copies of one column: a chain, optimal, the same score.
%!test
%! x = [1 2 2 1 2 1 1 2 2 2]';
%! [dp, a] = dagk.exact_dag ([x x x], opts);
%! [se, b] = dagk.exact_dag ([x x x], setfield (opts, "solver", "search"));
%! assert ({a.solver, b.solver}, {"dp", "search"});
%! assert (a.optimal && b.optimal);
%! assert (b.score, a.score, 1e-9 * abs (a.score));
%! assert ([a.bound, b.bound], [a.score, b.score]);
%! assert (nnz (dp), 3);
%! assert (nnz (se), 3);
%! assert (b.families, 12);
%! assert (fieldnames (b.time), {"scores"; "greedy"; "prune"; "bounds"; "search"});

## A time limit takes the search even where the programme would be chosen.
%!test
%! x = [1 2 2 1 2 1 1 2 2 2]';
%! [~, info] = dagk.exact_dag ([x x x], setfield (opts, "time_limit", 10));
%! assert (info.solver, "search");
