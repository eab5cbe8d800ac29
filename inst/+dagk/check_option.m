## v = dagk.check_option (caller, name, v, context)
## The one check of an option's value, whichever function takes the option: one rule per option
## name, one wording ('<name> must be <rule>, not <the value given>') and one identifier,
## dagkernels:<caller>:option_value. v comes back in the form the callers use (double, logical,
## lower-case text). context is a struct with what a rule needs from the caller, where it does:
##   n        the number of variables (blacklist, whitelist, start, candidates, weights, names,
##            states)
##   choices  the caller's choices, for the options whose values name them (method, missing,
##            delimiter, extra, unknown)
##   most     the largest folds (the number of records), or the largest iterations where a
##            caller caps them below the rule's (EM)
##
## The rules (option: what it takes):
##   seed                             a finite whole number
##   verbose, family_posteriors, cpdag  true or false (1 or 0)
##   ess                              a positive finite number
##   max_parents, max_cond            a whole number of at least 0, or Inf
##   restarts, perturb, tabu_steps    a whole number from 0 to 10000 (more would run for hours)
##   tabu_length, burn_in, samples    a whole number of at least 0
##   replicates, thin                 a whole number of at least 1
##   chains                           a whole number from 1 to 4096
##   rounds                           a whole number from 0 to 100 (rounds of candidate growth)
##   bins                             a whole number from 1 to 2147483647
##   iterations                       a whole number from 1 to 2147483647 (or the caller's cap)
##   folds                            a whole number from 2 to the number of records
##   alpha                            a number strictly between 0 and 1
##   solver                           "auto", "dp" or "search"
##   time_limit                       a positive number of seconds, or Inf
##   min_records_per_df               a finite number of at least 0
##   max_tests                        a whole number of at least 1, or Inf
##   tolerance                        a finite number of at least 0
##   threshold                        a number from 0 to 1 (a strength), or any real number but
##                                    NaN where the caller's values are not strengths (plot_dag)
##   score, prior, test               "bdeu", "k2" or "bic"; "size" or "uniform"; "g2" or "x2"
##   parallel                         "none" or "mpi"
##   method, missing, delimiter,      one of the caller's choices
##   extra, unknown
##   blacklist, whitelist, start      an n x n matrix of zeros and ones (logical or real)
##   candidates                       the same, or a whole number of at least 0 (per node)
##   weights                          an n x n real matrix
##   title                            one line of text
##   names                            a cell of n names
##   states                           a cell of n cells of state names
## "arity" has its rule in dagk.check_records, beside the records it must fit.
function v = check_option (caller, name, v, context)
  if (nargin < 4)
    context = struct ();
  endif
  ## Counts beyond this would run for hours.
  kMostLongCount = 10000;
  kMostChains = 4096;
  ## Each round of candidate growth is a run of the sampler.
  kMostRounds = 100;
  kMostIterations = double (intmax ("int32"));
  switch (name)
    case "seed"
      [ok, want] = deal (whole (v, -Inf, Inf), "a finite whole number");
    case {"verbose", "family_posteriors", "cpdag"}
      [ok, want] = deal (flag (v), "true or false (1 or 0)");
    case "ess"
      ok = real_scalar (v) && v > 0 && isfinite (v);
      want = "a positive finite number";
    case {"max_parents", "max_cond"}
      ok = real_scalar (v) && v >= 0 && (isinf (v) || v == fix (v));
      want = "a whole number of at least 0, or Inf";
    case {"restarts", "perturb", "tabu_steps"}
      [ok, want] = bounded (v, 0, kMostLongCount);
    case {"tabu_length", "burn_in", "samples"}
      [ok, want] = bounded (v, 0, Inf);
    case {"replicates", "thin"}
      [ok, want] = bounded (v, 1, Inf);
    case "chains"
      [ok, want] = bounded (v, 1, kMostChains);
    case "rounds"
      [ok, want] = bounded (v, 0, kMostRounds);
    case "bins"
      [ok, want] = bounded (v, 1, kMostIterations);
    case "iterations"
      most = kMostIterations;
      if (isfield (context, "most"))
        most = context.most;          # a caller whose iterations cost more (EM) caps them lower
      endif
      [ok, want] = bounded (v, 1, most);
    case "folds"
      [ok, want] = bounded (v, 2, context.most);
      want = sprintf ("%s (the records)", want);
    case "solver"
      [ok, v, want] = choice (v, {"auto", "dp", "search"});
    case "time_limit"
      ok = real_scalar (v) && v > 0 && ! isnan (v);
      want = "a positive number of seconds, or Inf";
    case "min_records_per_df"
      ok = real_scalar (v) && v >= 0 && isfinite (v);
      want = "a finite number of at least 0";
    case "max_tests"
      ok = real_scalar (v) && v >= 1 && (isinf (v) || v == fix (v));
      want = "a whole number of at least 1, or Inf";
    case "alpha"
      [ok, want] = deal (real_scalar (v) && v > 0 && v < 1, "a number strictly between 0 and 1");
    case "tolerance"
      ok = real_scalar (v) && v >= 0 && isfinite (v);
      want = "a finite number of at least 0";
    case "threshold"
      if (isfield (context, "strength") && ! context.strength)
        [ok, want] = deal (real_scalar (v) && ! isnan (v), "a real number");
      else
        [ok, want] = deal (real_scalar (v) && v >= 0 && v <= 1, "a number from 0 to 1");
      endif
    case "score"
      [ok, v, want] = choice (v, {"bdeu", "k2", "bic"});
    case "prior"
      [ok, v, want] = choice (v, {"size", "uniform"});
    case "test"
      [ok, v, want] = choice (v, {"g2", "x2"});
    case "parallel"
      [ok, v, want] = choice (v, {"none", "mpi"});
    case {"method", "missing", "delimiter", "extra", "unknown"}
      [ok, v, want] = choice (v, context.choices);
    case {"blacklist", "whitelist", "start"}
      [ok, v, want] = edge_matrix (v, context.n);
    case "candidates"
      if (isnumeric (v) && isscalar (v) && context.n != 1)
        ok = whole (v, 0, Inf);
      else
        [ok, v] = edge_matrix (v, context.n);
      endif
      want = sprintf ("%s, or a whole number of at least 0 (candidates per node)",
                      graph_want (context.n));
    case "weights"
      n = context.n;
      ok = isnumeric (v) && isreal (v) && isequal (size (v), [n, n]);
      want = sprintf ("a real %d x %d matrix", n, n);
    case "title"
      ok = ischar (v) && rows (v) <= 1 && ! any (v == "\n");
      want = "one line of text";
    case "names"
      ok = iscell (v) && numel (v) == context.n;
      want = sprintf ("a cell of %d names", context.n);
    case "states"
      ok = iscell (v) && numel (v) == context.n && all (cellfun ("iscellstr", v));
      want = sprintf ("a cell of %d cells of state names", context.n);
    otherwise
      error ("dagkernels:check_option:internal", "check_option: no rule for option \"%s\"",
             name);
  endswitch
  if (! ok)
    dagk.fail (caller, "option_value", "%s must be %s, not %s", name, want, dagk.value_text (v));
  endif
  if (any (strcmp (name, {"verbose", "family_posteriors", "cpdag"})))
    v = logical (v);
  elseif (isnumeric (v) && isscalar (v))
    v = double (v);
  endif
endfunction

function ok = real_scalar (v)
  ok = isnumeric (v) && isscalar (v) && isreal (v) && ! issparse (v);
endfunction

function ok = whole (v, least, most)
  ok = real_scalar (v) && isfinite (v) && v == fix (v) && v >= least && v <= most;
endfunction

function [ok, want] = bounded (v, least, most)
  ok = whole (v, least, most);
  if (isinf (most))
    want = sprintf ("a whole number of at least %d", least);
  else
    want = sprintf ("a whole number from %d to %d", least, most);
  endif
endfunction

function ok = flag (v)
  ok = ((islogical (v) || (isnumeric (v) && isreal (v))) && isscalar (v) && ! issparse (v)
        && (v == 0 || v == 1));
endfunction

## A choice of text, matched in any case; the want text lists the choices ("\t" spelt out).
function [ok, v, want] = choice (v, choices)
  ok = ischar (v) && (isrow (v) || isempty (v)) && any (strcmpi (v, choices));
  if (ok)
    v = lower (v);
  endif
  shown = strrep (choices, "\t", "\\t");
  quoted = cellfun (@(c) ["\"" c "\""], shown, "UniformOutput", false);
  if (numel (quoted) == 1)
    want = quoted{1};
  else
    want = [strjoin(quoted(1:end-1), ", ") " or " quoted{end}];
  endif
endfunction

function want = graph_want (n)
  want = sprintf ("a %d x %d logical matrix (one row and column per variable)", n, n);
endfunction

## An n x n graph of edges: logical, or real numbers that are all 0 or 1; comes back logical.
function [ok, v, want] = edge_matrix (v, n)
  want = graph_want (n);
  ok = ((islogical (v) || (isnumeric (v) && isreal (v))) && isequal (size (v), [n, n])
        && all (v(:) == 0 | v(:) == 1));
  if (ok)
    v = logical (full (v));
  endif
endfunction

%!test
%! assert (dagk.check_option ("learn_dag", "seed", int8 (-3)), -3);
%! assert (class (dagk.check_option ("learn_dag", "seed", int8 (-3))), "double");
%! assert (dagk.check_option ("learn_dag", "verbose", 1), true);
%! assert (dagk.check_option ("learn_dag", "score", "BDeu"), "bdeu");
%! assert (dagk.check_option ("learn_dag", "max_parents", Inf), Inf);
%! assert (dagk.check_option ("learn_dag", "blacklist", [0 1; 0 0], struct ("n", 2)),
%!         logical ([0 1; 0 0]));
%! assert (dagk.check_option ("learn_dag", "candidates", 3, struct ("n", 2)), 3);
%! assert (dagk.check_option ("learn_dag", "candidates", true, struct ("n", 1)), true);
%! assert (dagk.check_option ("read_records", "delimiter", "\t", struct ("choices", {{",", "\t"}})),
%!         "\t");
%!error <learn_dag: seed must be a finite whole number, not 1.5> dagk.check_option ("learn_dag", "seed", 1.5)
%!error <learn_dag: blacklist must be a 2 x 2 logical matrix \(one row and column per variable\), not a double of size 2x2> dagk.check_option ("learn_dag", "blacklist", [0 2; 0 0], struct ("n", 2))
%!error <read_records: delimiter must be "," or "\\t", not "x"> dagk.check_option ("read_records", "delimiter", "x", struct ("choices", {{",", "\t"}}))
%!error <no rule for option "colour"> dagk.check_option ("learn_dag", "colour", 1)
