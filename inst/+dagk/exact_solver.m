## [solver, timeLimit] = dagk.exact_solver (caller, opts)
## The exact method's own options as the search takes them, their values checked by their rules
## (dagk.check_option) and their method by the table of each method's options: opts.solver
## ("auto" when not given) and opts.time_limit ([] when not given), a time limit being refused
## with the dynamic programme, which cannot stop early with a DAG.
function [solver, timeLimit] = exact_solver (caller, opts)
  solver = opts.solver;
  timeLimit = opts.time_limit;
  if (isempty (solver))
    solver = "auto";
  endif
  if (! isempty (timeLimit) && strcmp (solver, "dp"))
    dagk.fail (caller, "conflict",
               "time_limit applies to the \"search\" solver, not to \"dp\", which cannot stop early with a DAG");
  endif
endfunction

%!test
%! o = struct ("method", "exact", "solver", [], "time_limit", []);
%! [s, t] = dagk.exact_solver ("learn_dag", o);
%! assert ({s, t}, {"auto", []});
%! [s, t] = dagk.exact_solver ("learn_dag", setfield (setfield (o, "solver", "search"), "time_limit", 3));
%! assert ({s, t}, {"search", 3});
%!error <learn_dag: time_limit applies to the "search" solver, not to "dp"> dagk.exact_solver ("learn_dag", struct ("method", "exact", "solver", "dp", "time_limit", 5))
## The values by their rules and the methods by their table, through learn_dag.
%!error <learn_dag: solver must be "auto", "dp" or "search", not "astar"> learn_dag ([1 2; 2 1], "method", "exact", "solver", "astar")
%!error <learn_dag: time_limit must be a positive number of seconds, or Inf, not 0> learn_dag ([1 2; 2 1], "method", "exact", "time_limit", 0)
%!error <learn_dag: time_limit must be .* not NaN> learn_dag ([1 2; 2 1], "method", "exact", "time_limit", NaN)
%!error <learn_dag: option "time_limit" is not used by the "tabu" method> learn_dag ([1 2; 2 1], "method", "tabu", "time_limit", 5)
