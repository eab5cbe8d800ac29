## The option parsing the learning functions share: what its callers rely on. It is an internal
## function of the package, in its dagk namespace.

%!function varargout = call_options (varargin)
%!  [varargout{1:nargout}] = dagk.learn_options (varargin{:});
%!endfunction

## Defaults, names in any case, a caller's own options kept as fields ([] when not given), the
## data handed back as it came.
%!test
%! data = uint8 ([1 2 3; 2 1 1]);
%! [d, o] = call_options ("edge_posteriors", data, {"arity", "Score", "prior", "family_posteriors"},
%!                        "SCORE", "BIC", "prior", "uniform");
%! assert (d, data);
%! assert (o.arity, [2 2 3]);
%! assert (o.score, "bic");
%! assert (o.ess, 1);
%! assert (o.max_parents, 3);
%! assert (o.blacklist, false (3));
%! assert (o.whitelist, false (3));
%! assert (o.start, []);
%! assert (o.method, "hill-climb");
%! assert ([o.restarts, o.seed, o.tabu_length, o.tabu_steps], [0 1 10 30]);
%! assert (o.verbose, []);
%! assert (o.prior, "uniform");
%! assert (o.family_posteriors, []);

## Given values come back in the types the callers use.
%!test
%! [~, o] = call_options ("learn_dag", [1 2; 2 2], {"arity", "max_parents", "blacklist", "verbose", "ess"},
%!                        "arity", int8 ([3 2]), "max_parents", Inf, "blacklist", [0 1; 0 0],
%!                        "verbose", 1, "ess", single (2));
%! assert (o.arity, [3 2]);
%! assert (o.max_parents, Inf);
%! assert (o.blacklist, logical ([0 1; 0 0]));
%! assert (o.verbose, true);
%! assert (class (o.ess), "double");

## A known option the caller does not take is refused like an unknown one, naming the caller.
%!error <edge_posteriors: option "start" does not exist; the options are: arity, prior> call_options ("edge_posteriors", [1 2], {"arity", "prior"}, "start", false (2))
%!error <argument 2 must be an option name> call_options ("learn_dag", [1 2], {"arity"}, 3, 4)
%!error <learn_dag: blacklist holds NaN> call_options ("learn_dag", [1 2], {"blacklist"}, "blacklist", [0 NaN; 0 0])
%!error <learn_dag: arity\(2\) is 0> call_options ("learn_dag", [1 1], {"arity"}, "arity", [2 0])
%!error <learn_dag: data\(1,2\) is -1> call_options ("learn_dag", int8 ([1 -1]), {"arity"})
%!error <learn_dag: the whitelist requires the edge 2 -. 2> call_options ("learn_dag", [1 1], {"whitelist"}, "whitelist", [0 0; 0 1])
%!error <learn_dag: restarts must be a whole number> call_options ("learn_dag", [1 1], {"restarts"}, "restarts", 1.5)
%!error <learn_dag: verbose must be true or false> call_options ("learn_dag", [1 1], {"verbose"}, "verbose", "yes")
