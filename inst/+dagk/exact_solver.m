## [solver, timeLimit] = dagk.exact_solver (caller, opts)
## The exact method's own options, checked: opts.solver ("auto" when not given, "dp" or
## "search", in any case) and opts.time_limit (positive seconds, Inf, or [] when not given).
## Neither applies to another method, and a time limit not to the dynamic programme, which
## cannot stop early with a DAG: both refused by name.
function [solver, timeLimit] = exact_solver (caller, opts)
  solver = opts.solver;
  timeLimit = opts.time_limit;
  if (! strcmp (opts.method, "exact"))
    for name = {"solver", "time_limit"}
      if (! isempty (opts.(name{1})))
        dagk.fail (caller, "not_for_method",
                   "\"%s\" applies to the \"exact\" method only, not to \"%s\"", name{1}, opts.method);
      endif
    endfor
    return;
  endif
  if (isempty (solver))
    solver = "auto";
  endif
  if (! ischar (solver) || ! any (strcmpi (solver, {"auto", "dp", "search"})))
    dagk.fail (caller, "option_value", "solver must be \"auto\", \"dp\" or \"search\", not %s",
               dagk.value_text (solver));
  endif
  solver = lower (solver);
  if (! isempty (timeLimit))
    if (! (isnumeric (timeLimit) && isscalar (timeLimit) && isreal (timeLimit)
           && timeLimit > 0))
      dagk.fail (caller, "option_value",
                 "time_limit must be a positive number of seconds, or Inf, not %s",
                 dagk.value_text (timeLimit));
    endif
    timeLimit = double (timeLimit);
    if (strcmp (solver, "dp"))
      dagk.fail (caller, "option_value",
                 "time_limit applies to the \"search\" solver, not to \"dp\", which cannot stop early with a DAG");
    endif
  endif
endfunction

%!test
%! o = struct ("method", "exact", "solver", [], "time_limit", []);
%! [s, t] = dagk.exact_solver ("learn_dag", o);
%! assert ({s, t}, {"auto", []});
%! [s, t] = dagk.exact_solver ("learn_dag", setfield (setfield (o, "solver", "Search"), "time_limit", int8 (3)));
%! assert ({s, t}, {"search", 3});
%! [s, t] = dagk.exact_solver ("learn_dag", struct ("method", "tabu", "solver", [], "time_limit", []));
%! assert (isempty (s) && isempty (t));

%!error <learn_dag: solver must be "auto", "dp" or "search", not "astar"> dagk.exact_solver ("learn_dag", struct ("method", "exact", "solver", "astar", "time_limit", []))
%!error <learn_dag: solver must be .* not 3> dagk.exact_solver ("learn_dag", struct ("method", "exact", "solver", 3, "time_limit", []))
%!error <learn_dag: time_limit must be a positive number of seconds, or Inf, not 0> dagk.exact_solver ("learn_dag", struct ("method", "exact", "solver", [], "time_limit", 0))
%!error <learn_dag: time_limit must be .* not NaN> dagk.exact_solver ("learn_dag", struct ("method", "exact", "solver", [], "time_limit", NaN))
%!error <learn_dag: time_limit applies to the "search" solver, not to "dp"> dagk.exact_solver ("learn_dag", struct ("method", "exact", "solver", "dp", "time_limit", 5))
%!error <learn_dag: "time_limit" applies to the "exact" method only, not to "tabu"> dagk.exact_solver ("learn_dag", struct ("method", "tabu", "solver", [], "time_limit", 5))
