## [data, opts, given] = dagk.learn_options (caller, data, allowed, varargin)
## Checks the data and the name-value options shared by the structure-learning functions.
## Each given value is checked by its one rule (dagk.check_option); given is the struct of the
## given values alone (as dagk.parse_options spells the names), for the defaults and the method
## table that depend on which options were given.
##
## caller names the function in messages, or is {caller, first} when the caller's options begin
## at its argument first rather than 2 (score_dag's after the graph and the data: 3), so that a
## refusal names the right argument; allowed is a cell of the option names the caller takes
## (any other name is refused by dagk.parse_options, naming it and the allowed ones). Names are
## matched without regard to case. data comes back as given, after dagk.check_records has checked
## every value to be a whole number 1..arity (the first bad one named with its row and column).
##
## opts always has these fields, with their defaults when not given or not allowed:
##   arity        1 x n double: per column, by default the column's largest value
##   score        "bdeu" (default), "k2" or "bic"; ess: 1
##   max_parents  3 (Inf, no limit, for greedy equivalence search), or Inf for no limit
##   blacklist, whitelist  n x n logical, edges forbidden and required (default none); checked to
##                not contradict each other, the whitelist to have no cycle and to fit max_parents
##   start        n x n logical starting graph ([] when not given); checked to be acyclic, to hold
##                no blacklisted edge, to fit max_parents and, with the whitelist added, to stay acyclic
##   method       "hill-climb" (default), "tabu", "exact", "ges" or "hybrid"; for the caller
##                edge_posteriors "auto" (default), "exact" or "mcmc"
##   restarts     0; seed: 1; perturb: [] (the caller picks the number of random moves of a
##                restart)
##   tabu_length  moves an edge stays tabu: 10, fewer below 9 variables (see tabu_length_for);
##                tabu_steps: 4 per variable, at least 30 and at most 100 (moves without a
##                better score before tabu search stops)
##   verbose      true or false, or [] when not given: the caller decides by the size of the work
## Any other allowed option is kept as a field of its own name, [] when not given.
## Every refusal goes through dagk.fail: identifiers dagkernels:<caller>:<reason>.
function [data, opts, given] = learn_options (caller, data, allowed, varargin)
  first = 2;
  if (iscell (caller))
    [caller, first] = caller{:};
  endif
  allowed = strrep (lower (allowed), "-", "_");
  defaults = struct ();
  for k = 1:numel (allowed)
    defaults.(allowed{k}) = [];
  endfor
  [~, given] = dagk.parse_options (caller, defaults, varargin, first);
  opts = struct ();
  opts.arity = dagk.check_records (caller, data, take (given, "arity", []));
  n = columns (data);
  context = struct ("n", n, "choices", {method_choices(caller)});
  read = @(name, default) option (caller, given, name, default, context);

  opts.score = read ("score", "bdeu");
  opts.ess = read ("ess", 1);
  opts.method = read ("method", context.choices{1});
  ## Greedy equivalence search takes no parent limit unless one is given; the others 3.
  kDefaultParents = 3;
  if (strcmp (caller, "learn_ges") || strcmp (opts.method, "ges"))
    kDefaultParents = Inf;
  endif
  opts.max_parents = read ("max_parents", kDefaultParents);

  opts.blacklist = read ("blacklist", false (n));
  opts.whitelist = read ("whitelist", false (n));
  if (any (diag (opts.whitelist)))
    v = find (diag (opts.whitelist), 1);
    dagk.fail (caller, "conflict", "the whitelist requires the edge %d -> %d, a loop on one node",
               v, v);
  endif
  both = opts.whitelist & opts.blacklist;
  if (any (both(:)))
    [i, j] = find (both, 1);
    dagk.fail (caller, "conflict",
               "the edge %d -> %d is both required (whitelist) and forbidden (blacklist)", i, j);
  endif
  refuse_cycle (caller, "the whitelist has a cycle", opts.whitelist);
  if (any (strcmp ("max_parents", allowed)))
    fits_parents (caller, "whitelist", opts.whitelist, opts.max_parents);
  endif

  opts.start = read ("start", []);
  if (! isempty (opts.start))
    refuse_cycle (caller, "the start graph has a cycle", opts.start);
    bad = opts.start & opts.blacklist;
    if (any (bad(:)))
      [i, j] = find (bad, 1);
      dagk.fail (caller, "conflict",
                 "the start graph has the edge %d -> %d, which the blacklist forbids", i, j);
    endif
    refuse_cycle (caller, "the start graph with the whitelist's edges added has a cycle",
                  opts.start | opts.whitelist);
    fits_parents (caller, "start graph with the whitelist's edges", opts.start | opts.whitelist,
                  opts.max_parents);
  endif

  opts.restarts = read ("restarts", 0);
  opts.seed = read ("seed", 1);
  opts.perturb = read ("perturb", []);
  opts.tabu_length = read ("tabu_length", tabu_length_for (n));
  opts.tabu_steps = read ("tabu_steps", tabu_steps_for (n));
  opts.verbose = read ("verbose", []);

  ## Options of the caller's own: checked by their rules, [] when not given.
  for k = 1:numel (allowed)
    f = allowed{k};
    if (! isfield (opts, f))
      opts.(f) = read (f, []);
    endif
  endfor
endfunction

## The given value of an option, checked by its one rule, or the default when not given.
function v = option (caller, given, name, default, context)
  if (isfield (given, name))
    v = dagk.check_option (caller, name, given.(name), context);
  else
    v = default;
  endif
endfunction

## The methods of "method", the default first: edge_posteriors' paths, or learn_dag's searches
## (which boot_strength and cv_loglik pass on).
function c = method_choices (caller)
  if (strcmp (caller, "edge_posteriors"))
    c = [{"auto"}, dagk.method_options("edge_posteriors")];
  else
    c = dagk.method_options ("learn_dag");
  endif
endfunction

## Tabu search ends when every move is tabu: with n variables there are n (n - 1) / 2 node pairs,
## and an edge made tabu bars its pair. Ten moves of memory, but never more than a third of the
## pairs, so that most moves stay open on a few variables (4 variables: 2 moves).
function k = tabu_length_for (n)
  kTabuLength = 10;
  k = max (1, min (kTabuLength, floor (n * (n - 1) / 6)));
endfunction

## Moves without a better graph before tabu search stops: 30 find the optimum on a few variables
## but stop short on tens of them, where a way out of a local optimum takes more moves; on
## hundreds, more than 100 double the time and find no better graph. 4 per variable, 30 to 100.
function k = tabu_steps_for (n)
  kLeastSteps = 30;
  kMostSteps = 100;
  kStepsPerVariable = 4;
  k = max (kLeastSteps, min (kMostSteps, kStepsPerVariable * n));
endfunction

function v = take (given, name, default)
  if (isfield (given, name))
    v = given.(name);
  else
    v = default;
  endif
endfunction

function refuse_cycle (caller, what, g)
  [cycle, ~, text] = dagk.find_cycle (g);
  if (! isempty (cycle))
    dagk.fail (caller, "cycle", "%s: %s", what, text);
  endif
endfunction

function fits_parents (caller, what, g, maxParents)
  counts = sum (g, 1);
  if (any (counts > maxParents))
    j = find (counts > maxParents, 1);
    dagk.fail (caller, "too_many_parents", "the %s gives node %d %d parents; max_parents is %d",
               what, j, counts(j), maxParents);
  endif
endfunction

## Defaults, names in any case, a caller's own options kept as fields ([] when not given), the
## data handed back as it came.
%!test
%! data = uint8 ([1 2 3; 2 1 1]);
%! [d, o] = dagk.learn_options ("edge_posteriors", data, {"arity", "Score", "prior", "family_posteriors"},
%!                             "SCORE", "BIC", "prior", "uniform");
%! assert (d, data);
%! assert (o.arity, [2 2 3]);
%! assert (o.score, "bic");
%! assert (o.ess, 1);
%! assert (o.max_parents, 3);
%! assert (o.blacklist, false (3));
%! assert (o.whitelist, false (3));
%! assert (o.start, []);
%! assert (o.method, "auto");
%! assert ([o.restarts, o.seed, o.tabu_length, o.tabu_steps], [0 1 1 30]);
%! assert (o.verbose, []);
%! assert (o.prior, "uniform");
%! assert (o.family_posteriors, []);

## Given values come back in the types the callers use; given holds the given ones alone, by
## the names the parser spells ("tabu-steps" is tabu_steps).
%!test
%! [~, o, g] = dagk.learn_options ("learn_dag", [1 2; 2 2], {"tabu_steps"}, "Tabu-Steps", 0);
%! assert (g, struct ("tabu_steps", 0));
%! [~, o] = dagk.learn_options ("learn_dag", [1 2; 2 2], {"arity", "max_parents", "blacklist", "verbose", "ess"},
%!                             "arity", int8 ([3 2]), "max_parents", Inf, "blacklist", [0 1; 0 0],
%!                             "verbose", 1, "ess", single (2));
%! assert (o.arity, [3 2]);
%! assert (o.max_parents, Inf);
%! assert (o.blacklist, logical ([0 1; 0 0]));
%! assert (o.verbose, true);
%! assert (class (o.ess), "double");

## A known option the caller does not take is refused like an unknown one, naming the caller.
%!error <edge_posteriors: option "start" does not exist; the options are: arity, prior> dagk.learn_options ("edge_posteriors", [1 2], {"arity", "prior"}, "start", false (2))
%!error <argument 2 must be an option name> dagk.learn_options ("learn_dag", [1 2], {"arity"}, 3, 4)
%!error <learn_dag: blacklist must be a 2 x 2 logical matrix \(one row and column per variable\), not a double of size 2x2> dagk.learn_options ("learn_dag", [1 2], {"blacklist"}, "blacklist", [0 NaN; 0 0])
%!error <learn_dag: arity\(2\) is 0> dagk.learn_options ("learn_dag", [1 1], {"arity"}, "arity", [2 0])
%!error <learn_dag: data\(1,2\) is -1> dagk.learn_options ("learn_dag", int8 ([1 -1]), {"arity"})
%!error <learn_dag: the whitelist requires the edge 2 -. 2> dagk.learn_options ("learn_dag", [1 1], {"whitelist"}, "whitelist", [0 0; 0 1])
%!error <learn_dag: restarts must be a whole number> dagk.learn_options ("learn_dag", [1 1], {"restarts"}, "restarts", 1.5)
%!error <learn_dag: verbose must be true or false> dagk.learn_options ("learn_dag", [1 1], {"verbose"}, "verbose", "yes")

## The tabu length and steps grow with the number of variables, up to 10 and 100 moves.
%!test
%! for nk = [2 1 30; 3 1 30; 4 2 30; 5 3 30; 6 5 30; 8 9 32; 9 10 36; 25 10 100; 40 10 100]'
%!   [~, o] = dagk.learn_options ("learn_dag", ones (1, nk(1)), {"arity"});
%!   assert ([o.tabu_length, o.tabu_steps], nk(2:3)');
%! endfor
%! [~, o] = dagk.learn_options ("learn_dag", ones (1, 4), {"tabu_length"}, "tabu_length", 7);
%! assert (o.tabu_length, 7);

## Every refusal carries an identifier of the caller; the counts that would run for hours are
## bounded, and verbose takes only true or false.
%!test
%! cases = {{"restarts", 1e9}, "option_value", "restarts must be a whole number from 0 to 10000, not 1000000000";
%!          {"perturb", 10001}, "option_value", "perturb must be a whole number from 0 to 10000, not 10001";
%!          {"tabu_steps", 1e6}, "option_value", "tabu_steps must be a whole number from 0 to 10000, not 1000000";
%!          {"verbose", NaN}, "option_value", "verbose must be true or false (1 or 0), not NaN";
%!          {"verbose", 2}, "option_value", "verbose must be true or false (1 or 0), not 2";
%!          {"score", "aic"}, "option_value", "score must be";
%!          {"whitelist", [0 1; 1 0]}, "cycle", "the whitelist has a cycle: 1 -> 2 -> 1";
%!          {"start", [0 1; 1 0]}, "cycle", "the start graph has a cycle";
%!          {"whitelist", [0 1; 0 0], "blacklist", [0 1; 0 0]}, "conflict", "both required";
%!          {"whitelist", [1 0; 0 0]}, "conflict", "a loop on one node";
%!          {"nope", 1}, "unknown_option", "option \"nope\" does not exist";
%!          {"start", [0 1i; 0 0]}, "option_value", "start must be a 2 x 2 logical matrix";
%!          {"verbose", [1 1]}, "option_value", "verbose must be true or false (1 or 0), not a double of size 1x2"};
%! allowed = {"arity", "restarts", "perturb", "tabu_steps", "verbose", "score", "whitelist", ...
%!            "blacklist", "start"};
%! for k = 1:rows (cases)
%!   try
%!     dagk.learn_options ("learn_dag", [1 2; 2 1], allowed, cases{k, 1}{:});
%!     error ("dagkernels:test:not_refused", "case %d was not refused", k);
%!   catch err
%!     assert (strcmp (err.identifier, ["dagkernels:learn_dag:" cases{k, 2}]), "case %d: %s", k,
%!             err.identifier);
%!     assert (! isempty (strfind (err.message, cases{k, 3})), "case %d: %s", k, err.message);
%!   end_try_catch
%! endfor
%!error <learn_dag: the whitelist gives node 3 2 parents; max_parents is 1> dagk.learn_options ("learn_dag", [1 1 1], {"whitelist", "max_parents"}, "whitelist", [0 0 1; 0 0 1; 0 0 0], "max_parents", 1)
%!error <learn_dag: data is text> dagk.learn_options ("learn_dag", "records.csv", {"arity"})
