## [net, trace] = network.fit_em (dag, data, option, value, ...)
## fit_cpts (..., "missing", "em"): the tables of a DAG fitted to records with gaps (NaN) by
## expectation-maximization. Each iteration takes, for every family, the expected counts under
## the current tables, each record's gaps filled by their exact posterior (network.bn_sweep: one
## elimination per pattern of gaps or per batch of rare patterns), and makes the tables from
## them as fit_cpts does from counts (network.bdeu_tables): the posterior mean under the BDeu
## prior. The first tables come from the records in which each family is complete.
##
## The posterior mean (N + a) / (sum N + r a), a = ess / (r q), is the table that maximizes
## sum (N + a) log cpt, so each iteration raises the log-likelihood plus sum a log cpt over every
## entry of every table (the log density, less its constant, of the Dirichlet prior whose mode
## is that mean) and can lower the log-likelihood alone. trace(k) is that objective under the
## tables iteration k starts from; the loop stops after "iterations" (at most kMostIterations)
## or once it changes by at most "tolerance" times its size. The trace grows as the iterations
## run, so a large "iterations" costs nothing until they are run.
function [net, trace] = fit_em (dag, data, varargin)
  caller = "fit_cpts";
  ## Far past where EM settles (child's 20 variables with a fifth of the values missing: 9
  ## iterations at the default tolerance); the cap keeps a mistyped count from running for hours.
  kMostIterations = 10000;
  defaults = struct ("missing", "em", "iterations", 100, "tolerance", 1e-6, "ess", 1,
                     "names", [], "states", [], "arity", []);
  [opts, given] = dagk.parse_options (caller, defaults, varargin, 3);
  dagk.check_option (caller, "missing", opts.missing, struct ("choices", {{"em"}}));
  it = dagk.check_option (caller, "iterations", opts.iterations,
                          struct ("most", kMostIterations));
  tol = dagk.check_option (caller, "tolerance", opts.tolerance);
  if (! (isnumeric (data) || islogical (data)) || ! isreal (data) || ndims (data) != 2
      || issparse (data))
    dagk.check_records (caller, data);     # names what DATA is instead of records
  endif
  n = columns (data);
  ## Every value but the gaps is checked as records are (a fraction or Inf named with its place),
  ## before the arities are taken from the largest values.
  if (rows (data) > 0)
    known = double (data);
    known(isnan (known)) = 1;
    arityGiven = [];
    if (isfield (given, "arity") && ! isfield (given, "states"))
      arityGiven = given.arity;
    endif
    dagk.check_records (caller, known, arityGiven);
  endif

  ## The DAG, the names, the states and the prior are checked as fit_cpts checks them, on no
  ## records; the tables start uniform, those of no records.
  rest = {};
  for f = {"ess", "names", "states", "arity"}
    if (isfield (given, f{1}))
      rest(end+1:end+2) = {f{1}, given.(f{1})};
    endif
  endfor
  if (! isfield (given, "arity") && ! isfield (given, "states"))
    top = ones (1, n);
    if (rows (data) > 0)
      top = max (top, max (double (data), [], 1));
    endif
    rest(end+1:end+2) = {"arity", top};
  endif
  [net, arity, ess] = network.fit_inputs (dag, zeros (0, n), rest);
  net.cpt = network.bdeu_tables (network.family_counts (net.dag, zeros (0, n), arity), arity, ess);
  model = network.bn_model (net, caller);
  X = network.bn_records (data, model.arity, caller);
  if (rows (X) == 0)
    trace = 0;          # no records: the tables fit_cpts makes of none, uniform
    return;
  endif

  start = network.family_counts (model.dag, X, model.arity);
  model.cpt = network.bdeu_tables (start, model.arity, ess);
  ## Room for this many iterations' trace at first, doubled whenever it fills.
  kFirstRoom = 128;
  trace = zeros (1, min (it, kFirstRoom));
  for k = 1:it
    out = network.bn_sweep (model, X, [], true);
    if (k > numel (trace))
      trace(min (it, 2 * numel (trace))) = 0;
    endif
    trace(k) = sum (out.logp) + prior_part (model.cpt, ess);
    model.cpt = network.bdeu_tables (out.counts, model.arity, ess);
    if (k > 1 && abs (trace(k) - trace(k-1)) <= tol * abs (trace(k)))
      break;
    endif
  endfor
  trace = trace(1:k);
  net.cpt = model.cpt;
endfunction

## The prior's part of what EM raises: sum over every entry of every table of ess / (r q) times
## its log.
function p = prior_part (cpt, ess)
  p = 0;
  for i = 1:numel (cpt)
    w = ess / numel (cpt{i});
    ## A weight that rounds to 0 (a tiny ess) adds nothing, even beside an entry of 0.
    if (w > 0)
      p += w * sum (log (cpt{i}(:)));
    endif
  endfor
endfunction

%!test
%! ## An ess so small that its share of a table rounds to 0: a finite trace, never NaN.
%! [~, trace] = fit_cpts ([0 1; 0 0], [1 1; 2 NaN; NaN 2], "missing", "em", "ess", 5e-324);
%! assert (all (isfinite (trace)));
%!test
%! ## A -> B with one gap in each: by hand from the complete families (ess 1), one iteration.
%! X = [1 1; 1 2; 2 2; 2 2; NaN 1; 1 NaN];
%! [net, trace] = fit_cpts ([0 1; 0 0], X, "missing", "em", "iterations", 1);
%! assert (net.cpt{1}, [4.375; 2.625] / 7, 1e-15);
%! assert (net.cpt{2}, [0.6 1/7; 0.4 6/7], 1e-15);
%! ## The log-likelihood under the start, P(A) = [3.5 2.5] / 6 and P(B | A) = [.5 .1; .5 .9],
%! ## plus ess / (r q) times the log of each entry.
%! prior = (log (3.5 / 6) + log (2.5 / 6)) / 2 + (2 * log (0.5) + log (0.1) + log (0.9)) / 4;
%! assert (trace, sum (log ([1.75 1.75 2.25 2.25 2 3.5] / 6)) + prior, 1e-13);
%!test
%! [net, trace] = fit_cpts ([0 1; 0 0], zeros (0, 2), "missing", "em", "arity", [2 3]);
%! assert (net.cpt, {[0.5; 0.5], ones(3, 2) / 3});
%! assert (trace, 0);
%!error <fit_cpts: missing must be "em", not "keep"> fit_cpts ([0 1; 0 0], [1 1], "missing", "keep")
%!error <fit_cpts: data\(3,2\) is 1.5, a fraction> fit_cpts ([0 1; 0 0], [1 NaN; 2 2; 1 1.5], "missing", "em")
%!error <fit_cpts: data\(2,2\) is Inf; values must be whole numbers 1..arity> fit_cpts ([0 1; 0 0], [1 NaN; 2 Inf], "missing", "em")
%!test
%! ## The smallest ess: a parent configuration that no record reaches keeps a uniform column.
%! net = fit_cpts ([0 1; 0 0], [1 1; 1 NaN; 1 2], "arity", [2 2], "ess", 5e-324, "missing", "em");
%! assert (net.cpt{2}(:, 2), [0.5; 0.5]);
%!error <fit_cpts: iterations must be a whole number from 1 to 10000, not 1.5> fit_cpts ([0 1; 0 0], [1 1], "missing", "em", "iterations", 1.5)
%!error <data\(1,2\) is 3, outside 1..2> fit_cpts ([0 1; 0 0], [1 3], "missing", "em", "arity", [2 2])
