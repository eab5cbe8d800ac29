## [data, opts] = dagk.learn_options (caller, data, allowed, varargin)
## Checks the data and the name-value options shared by the structure-learning functions.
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
##   max_parents  3, or Inf for no limit
##   blacklist, whitelist  n x n logical, edges forbidden and required (default none); checked to
##                not contradict each other, the whitelist to have no cycle and to fit max_parents
##   start        n x n logical starting graph ([] when not given); checked to be acyclic, to hold
##                no blacklisted edge, to fit max_parents and, with the whitelist added, to stay acyclic
##   method       "hill-climb" (default), "tabu", "exact", "ges" or "hybrid"
##   restarts     0 (at most kMostRestarts); seed: 1; perturb: [] (the caller picks the number of
##                random moves of a restart; at most kMostPerturb)
##   tabu_length  moves an edge stays tabu: 10, fewer below 9 variables (see tabu_length_for);
##                tabu_steps: 4 per variable, at least 30 and at most 100 (moves without a
##                better score before tabu search stops; at most kMostTabuSteps when given)
##   verbose      true or false, or [] when not given: the caller decides by the size of the work
## Any other allowed option is kept as a field of its own name, [] when not given.
## Every refusal goes through dagk.fail: identifiers dagkernels:<caller>:<reason>.
function [data, opts] = learn_options (caller, data, allowed, varargin)
  ## Counts beyond these would run for hours: refused with the bound.
  kMostRestarts = 10000;
  kMostPerturb = 10000;
  kMostTabuSteps = 10000;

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

  opts.score = take (given, "score", "bdeu");
  if (! ischar (opts.score) || ! any (strcmpi (opts.score, {"bdeu", "k2", "bic"})))
    dagk.fail (caller, "option_value", "score must be \"bdeu\", \"k2\" or \"bic\"");
  endif
  opts.score = lower (opts.score);
  opts.ess = take (given, "ess", 1);
  if (! (isnumeric (opts.ess) && isscalar (opts.ess) && isreal (opts.ess)
         && opts.ess > 0 && isfinite (opts.ess)))
    dagk.fail (caller, "option_value", "ess must be a positive finite number");
  endif
  opts.ess = double (opts.ess);

  opts.max_parents = take (given, "max_parents", 3);
  if (! (isnumeric (opts.max_parents) && isscalar (opts.max_parents) && isreal (opts.max_parents)
         && opts.max_parents >= 0
         && (isinf (opts.max_parents) || opts.max_parents == fix (opts.max_parents))))
    dagk.fail (caller, "option_value", "max_parents must be a whole number of at least 0, or Inf");
  endif
  opts.max_parents = double (opts.max_parents);

  opts.blacklist = edge_matrix (caller, "blacklist", take (given, "blacklist", false (n)), n);
  opts.whitelist = edge_matrix (caller, "whitelist", take (given, "whitelist", false (n)), n);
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

  opts.start = take (given, "start", []);
  if (! isempty (opts.start))
    opts.start = edge_matrix (caller, "start", opts.start, n);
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

  opts.method = take (given, "method", "hill-climb");
  if (! ischar (opts.method) || ! any (strcmpi (opts.method, {"hill-climb", "tabu", "exact", "ges", "hybrid"})))
    dagk.fail (caller, "option_value", "method must be \"hill-climb\", \"tabu\", \"exact\", \"ges\" or \"hybrid\"");
  endif
  opts.method = lower (opts.method);
  opts.restarts = whole_option (caller, "restarts", take (given, "restarts", 0), kMostRestarts);
  opts.seed = take (given, "seed", 1);
  if (! (isnumeric (opts.seed) && isscalar (opts.seed) && isreal (opts.seed)
         && isfinite (opts.seed)))
    dagk.fail (caller, "option_value", "seed must be a finite number");
  endif
  opts.perturb = take (given, "perturb", []);
  if (! isempty (opts.perturb))
    opts.perturb = whole_option (caller, "perturb", opts.perturb, kMostPerturb);
  endif
  opts.tabu_length = whole_option (caller, "tabu_length",
                                   take (given, "tabu_length", tabu_length_for (n)), Inf);
  opts.tabu_steps = whole_option (caller, "tabu_steps",
                                  take (given, "tabu_steps", tabu_steps_for (n, kMostTabuSteps)),
                                  kMostTabuSteps);

  opts.verbose = take (given, "verbose", []);
  if (! isempty (opts.verbose))
    v = opts.verbose;
    if (! ((islogical (v) || (isnumeric (v) && isreal (v))) && isscalar (v)
           && (v == 0 || v == 1)))
      dagk.fail (caller, "option_value", "verbose must be true or false (1 or 0), not %s",
                 shown (v));
    endif
    opts.verbose = logical (v);
  endif

  ## Options of the caller's own: kept as they were given.
  for k = 1:numel (allowed)
    f = allowed{k};
    if (! isfield (opts, f))
      opts.(f) = take (given, f, []);
    endif
  endfor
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
function k = tabu_steps_for (n, most)
  kLeastSteps = 30;
  kMostSteps = 100;
  kStepsPerVariable = 4;
  k = min (most, max (kLeastSteps, min (kMostSteps, kStepsPerVariable * n)));
endfunction

function v = take (given, name, default)
  if (isfield (given, name))
    v = given.(name);
  else
    v = default;
  endif
endfunction

function g = edge_matrix (caller, what, g, n)
  if (! ((islogical (g) || isnumeric (g)) && isequal (size (g), [n, n])))
    dagk.fail (caller, "option_value",
               "%s must be a %d x %d logical matrix (one row and column per variable)",
               what, n, n);
  endif
  if (isnumeric (g) && any (isnan (g(:))))
    dagk.fail (caller, "option_value", "%s holds NaN", what);
  endif
  g = logical (full (g));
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

function v = whole_option (caller, name, v, most)
  if (! (isnumeric (v) && isscalar (v) && isreal (v) && v >= 0 && v == fix (v) && isfinite (v)))
    dagk.fail (caller, "option_value", "%s must be a whole number of at least 0", name);
  endif
  if (v > most)
    dagk.fail (caller, "option_value", "%s is %d; it must be at most %d", name, v, most);
  endif
  v = double (v);
endfunction

function t = shown (v)
  if (ischar (v))
    t = sprintf ("\"%s\"", v);
  elseif ((isnumeric (v) || islogical (v)) && isscalar (v))
    t = num2str (v);
  else
    t = sprintf ("a %s of size %s", class (v), mat2str (size (v)));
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
%! assert (o.method, "hill-climb");
%! assert ([o.restarts, o.seed, o.tabu_length, o.tabu_steps], [0 1 1 30]);
%! assert (o.verbose, []);
%! assert (o.prior, "uniform");
%! assert (o.family_posteriors, []);

## Given values come back in the types the callers use.
%!test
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
%!error <learn_dag: blacklist holds NaN> dagk.learn_options ("learn_dag", [1 2], {"blacklist"}, "blacklist", [0 NaN; 0 0])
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
%! cases = {{"restarts", 1e9}, "option_value", "restarts is 1000000000; it must be at most 10000";
%!          {"perturb", 10001}, "option_value", "perturb is 10001; it must be at most 10000";
%!          {"tabu_steps", 1e6}, "option_value", "tabu_steps is 1000000; it must be at most 10000";
%!          {"verbose", NaN}, "option_value", "verbose must be true or false (1 or 0), not NaN";
%!          {"verbose", 2}, "option_value", "verbose must be true or false (1 or 0), not 2";
%!          {"score", "aic"}, "option_value", "score must be";
%!          {"whitelist", [0 1; 1 0]}, "cycle", "the whitelist has a cycle: 1 -> 2 -> 1";
%!          {"start", [0 1; 1 0]}, "cycle", "the start graph has a cycle";
%!          {"whitelist", [0 1; 0 0], "blacklist", [0 1; 0 0]}, "conflict", "both required";
%!          {"whitelist", [1 0; 0 0]}, "conflict", "a loop on one node";
%!          {"nope", 1}, "unknown_option", "option \"nope\" does not exist"};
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
