## uses = dagk.method_options (fn, method)
## methods = dagk.method_options (fn)
## dagk.method_options (fn, method, given, caller, own)
## The one table of the options each method of a function uses: learn_dag's search methods
## (which boot_strength and cv_loglik pass on) and edge_posteriors' two paths. With a method,
## the names of the options it uses (a cell row, in the order of the function's help); without
## one, the function's methods. With given (the names of the options given, as dagk.parse_options
## spells them), the first one that the method does not use is refused in the name of caller
## (default fn), with identifier dagkernels:<caller>:not_for_method, naming the option, the
## method and the options the method takes there: own (default none), the caller's own options,
## listed first.
function out = method_options (fn, method, given, caller, own)
  switch (fn)
    case "learn_dag"
      ## Every method takes these; then each method's own. More options for a method go in its
      ## row.
      common = {"arity", "method", "score", "ess", "max_parents", "blacklist", "whitelist", ...
                "candidates", "verbose", "parallel"};
      restart = {"restarts", "seed", "perturb"};
      table = {"hill-climb", [common, {"start"}, restart];
               "tabu",       [common, {"start"}, restart, {"tabu_length", "tabu_steps"}];
               "exact",      [common, {"solver", "time_limit"}];
               "ges",        [common, {"tabu_length", "tabu_steps"}];
               "hybrid",     [common, {"start"}, restart, {"tabu_length", "tabu_steps"}]};
    case "edge_posteriors"
      common = {"arity", "method", "score", "ess", "max_parents", "blacklist", "whitelist", ...
                "prior", "verbose"};
      table = {"exact", [common, {"family_posteriors"}];
               "mcmc",  [common, {"chains", "iterations", "burn_in", "thin", "seed", ...
                                  "candidates", "rounds", "samples", "parallel"}]};
    otherwise
      error ("dagkernels:method_options:internal", "method_options: no table for %s", fn);
  endswitch
  if (nargin < 2)
    out = table(:, 1)';
    return;
  endif
  row = find (strcmp (method, table(:, 1)));
  uses = table{row, 2};
  if (nargin < 3)
    out = uses;
    return;
  endif
  if (nargin < 4)
    caller = fn;
  endif
  if (nargin < 5)
    own = {};
  endif
  uses = [own, uses(! ismember (uses, own))];
  unused = given(! ismember (given, uses));
  if (! isempty (unused))
    dagk.fail (caller, "not_for_method",
               "option \"%s\" is not used by the \"%s\" method; its options are: %s",
               unused{1}, method, strjoin (uses, ", "));
  endif
endfunction

%!test
%! assert (dagk.method_options ("learn_dag"), {"hill-climb", "tabu", "exact", "ges", "hybrid"});
%! assert (dagk.method_options ("edge_posteriors"), {"exact", "mcmc"});
%! assert (! any (strcmp ("restarts", dagk.method_options ("learn_dag", "exact"))));
%! dagk.method_options ("learn_dag", "tabu", {"restarts", "tabu_steps"});
%!error <learn_dag: option "restarts" is not used by the "exact" method; its options are: arity, method,> dagk.method_options ("learn_dag", "exact", {"restarts"})
%!test
%! try
%!   dagk.method_options ("learn_dag", "ges", {"seed", "start"}, "cv_loglik", {"folds", "seed"});
%! catch err
%!   assert (err.identifier, "dagkernels:cv_loglik:not_for_method");
%!   assert (err.message, ['cv_loglik: option "start" is not used by the "ges" method; its ' ...
%!                         'options are: folds, seed, arity, method, score, ess, max_parents, ' ...
%!                         'blacklist, whitelist, candidates, verbose, parallel, tabu_length, ' ...
%!                         'tabu_steps']);
%! end_try_catch
