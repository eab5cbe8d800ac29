## [net, trace] = dagk.fit_em (dag, data, option, value, ...)
## fit_cpts (..., "missing", "em"): the tables of a DAG fitted to records with gaps (NaN) by
## expectation-maximization. Each iteration takes, for every family, the expected counts under
## the current tables, each record's gaps filled by their exact posterior (dagk.bn_sweep: one
## elimination per pattern of gaps or per batch of rare patterns), and makes the tables from
## them as fit_cpts does from counts: the posterior mean under the BDeu prior. The first tables
## come from the records in which each family is complete. trace(k) is the log-likelihood of the
## records under the tables of iteration k; the loop stops after "iterations" or once the
## log-likelihood changes by at most "tolerance" times its size.
function [net, trace] = fit_em (dag, data, varargin)
  caller = "fit_cpts";
  defaults = struct ("missing", "em", "iterations", 100, "tolerance", 1e-6, "ess", 1,
                     "names", [], "states", [], "arity", []);
  [opts, given] = dagk.parse_options (caller, defaults, varargin, 3);
  dagk.check_option (caller, "missing", opts.missing, struct ("choices", {{"em"}}));
  it = dagk.check_option (caller, "iterations", opts.iterations);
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

  ## fit_cpts itself checks the DAG, the names, the states and the prior, on no records.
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
  net = fit_cpts (dag, zeros (0, n), rest{:});
  model = dagk.bn_model (net, caller);
  X = dagk.bn_records (data, model.arity, caller);
  ess = opts.ess;
  if (rows (X) == 0)
    trace = 0;          # no records: the tables fit_cpts makes of none, uniform
    return;
  endif

  start = cell (1, n);
  for i = 1:n
    fam = [i, find(model.dag(:, i))'];
    sizes = model.arity(fam);
    whole = X(all (! isnan (X(:, fam)), 2), fam);
    start{i} = reshape (accumarray (tupleToLinear (sizes, whole), 1, [prod(sizes), 1]),
                        [sizes, 1]);
  endfor
  model.cpt = tables (start, model.arity, ess);
  trace = zeros (1, it);
  for k = 1:it
    out = dagk.bn_sweep (model, X, [], true);
    trace(k) = sum (out.logp);
    model.cpt = tables (out.counts, model.arity, ess);
    if (k > 1 && abs (trace(k) - trace(k-1)) <= tol * abs (trace(k)))
      break;
    endif
  endfor
  trace = trace(1:k);
  net.cpt = model.cpt;
endfunction

## BDeu posterior-mean tables from (expected) counts, as fit_cpts makes them.
function cpt = tables (counts, arity, ess)
  cpt = counts;
  for i = 1:numel (counts)
    c = counts{i};
    r = arity(i);
    q = numel (c) / r;
    c = reshape (c, r, q);
    t = (c + ess / (r * q)) ./ (sum (c, 1) + ess / q);
    t(:, sum (c, 1) == 0) = 1 / r;      # as fit_cpts: uniform, also where ess / (r q) is 0
    cpt{i} = reshape (t, size (counts{i}));
  endfor
endfunction

%!test
%! ## A -> B with one gap in each: by hand from the complete families (ess 1), one iteration.
%! X = [1 1; 1 2; 2 2; 2 2; NaN 1; 1 NaN];
%! [net, trace] = fit_cpts ([0 1; 0 0], X, "missing", "em", "iterations", 1);
%! assert (net.cpt{1}, [4.375; 2.625] / 7, 1e-15);
%! assert (net.cpt{2}, [0.6 1/7; 0.4 6/7], 1e-15);
%! assert (trace, sum (log ([1.75 1.75 2.25 2.25 2 3.5] / 6)), 1e-13);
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
%!error <fit_cpts: iterations must be a whole number from 1 to 2147483647, not 1.5> fit_cpts ([0 1; 0 0], [1 1], "missing", "em", "iterations", 1.5)
%!error <data\(1,2\) is 3, outside 1..2> fit_cpts ([0 1; 0 0], [1 3], "missing", "em", "arity", [2 2])
