## -*- texinfo -*-
## @deftypefn  {} {[@var{codes}, @var{edges}] =} discretize_columns (@var{x})
## @deftypefnx {} {[@var{codes}, @var{edges}] =} discretize_columns (@var{x}, "method", @var{m}, "bins", @var{k})
## @deftypefnx {} {@var{codes} =} discretize_columns (@var{y}, "edges", @var{edges})
## Codes numeric measurements as categories 1, 2, @dots{}, by bins of their values, so that
## records with numeric columns can be learned from like any other.
##
## @var{x} is a vector or a matrix whose columns are coded one by one; @var{codes} has its
## shape, with @code{codes(i, j)} the bin of @code{x(i, j)}: 1 for the lowest values.  NaN (a
## missing value) stays NaN.  Options:
## @table @asis
## @item @qcode{"method"}
## @qcode{"quantile"} (the default): equal-frequency bins, each holding about the same number of
## the column's values; where values repeat so often that two cut points would coincide, the
## column gets fewer bins (each one occurs).  @qcode{"interval"}: equal-width bins from the
## column's least to its largest value (a bin may then stay empty).
## @item @qcode{"bins"}
## @var{k}, the number of bins, a whole number from 1 to 2^31 - 1 (default 3).  A column whose
## values are all the same (or all NaN) is one bin.
## @item @qcode{"edges"}
## codes @var{y} by the bins found before, as @var{edges} came from a first call (the same
## number of columns): new records of the same kind get the same codes.  A value below the
## least edge falls in the first bin, one above the largest in the last.  @qcode{"method"} and
## @qcode{"bins"} do not apply then.
## @end table
##
## @var{edges} describes the bins: for a vector @var{x}, a row vector @code{[lo, c1, @dots{},
## hi]} of the column's least value, the cut points and its largest value; for a matrix, a
## 1 x columns cell of such vectors.  Bin b holds the values v with @code{c(b-1) <= v < c(b)}
## (the first from -Inf, the last to Inf): @code{codes = 1 + (number of cut points <= v)}.
##
## Errors, with identifiers @code{dagkernels:discretize_columns:<reason>}: @var{x} that is not a
## real numeric or logical vector or matrix, a value of Inf or -Inf, a method or number of bins
## out of range, edges of the wrong form (not increasing, or for another number of columns).
##
## @example
## rain = [0 0.2 3.1 12 0 0.4 7.5 1.1 0 25];
## [codes, edges] = discretize_columns (rain, "bins", 3)
## discretize_columns ([0.1 30], "edges", edges)        # new records coded the same way
## @end example
## @seealso{read_records, learn_dag}
## @end deftypefn
function [codes, edges] = discretize_columns (x, varargin)
  if (nargin < 1 || nargout > 2)
    print_usage ();
  endif
  caller = "discretize_columns";
  if (! ((isnumeric (x) || islogical (x)) && isreal (x) && ndims (x) == 2))
    dagk.fail (caller, "data", "x must be a real numeric vector or matrix, not %s",
               dagk.value_text (x));
  endif
  x = double (full (x));
  if (any (isinf (x(:))))
    [i, j] = find (isinf (x), 1);
    dagk.fail (caller, "data", "x(%d,%d) is %s; values must be finite numbers or NaN (missing)",
               i, j, dagk.value_text (x(i, j)));
  endif
  [opts, given] = dagk.parse_options (caller, struct ("method", "quantile", "bins", 3,
                                                      "edges", []), varargin, 2);
  isVector = isvector (x);
  X = x;
  if (isVector)
    X = x(:);
  endif
  n = columns (X);

  if (isfield (given, "edges"))
    for other = {"method", "bins"}
      if (isfield (given, other{1}))
        dagk.fail (caller, "not_for_method",
                   "option \"%s\" does not apply with \"edges\": the bins are those given", other{1});
      endif
    endfor
    cuts = given_cuts (caller, opts.edges, n, isVector);
    edges = opts.edges;
  else
    method = dagk.check_option (caller, "method", opts.method,
                                struct ("choices", {{"quantile", "interval"}}));
    k = dagk.check_option (caller, "bins", opts.bins);
    cuts = cell (1, n);
    edges = cell (1, n);
    for j = 1:n
      v = sort (X(! isnan (X(:, j)), j));
      cuts{j} = column_cuts (v, k, method);
      if (isempty (v))
        edges{j} = zeros (1, 0);
      else
        edges{j} = [v(1), cuts{j}, v(end)];
      endif
    endfor
    if (isVector)
      edges = edges{1};
    endif
  endif

  codes = NaN (size (X));
  for j = 1:n
    known = ! isnan (X(:, j));
    ## The number of cut points at or below each value, by a binary search over the cuts.
    codes(known, j) = 1 + lookup (cuts{j}, X(known, j));
  endfor
  codes = reshape (codes, size (x));
endfunction

## The cut points of one column's sorted values v: k - 1 of them, fewer where they would
## coincide or fall on the least value (every bin then occurs).
function c = column_cuts (v, k, method)
  m = numel (v);
  c = zeros (1, 0);
  if (m == 0 || v(1) == v(end) || k == 1)
    return;
  endif
  if (strcmp (method, "quantile"))
    ## The value at each share i / k of the records: bin i then holds the records up to it.
    c = v(floor ((1:k-1) * m / k) + 1)';
    c = unique (c(c > v(1)));
  else
    c = v(1) + (1:k-1) * ((v(end) - v(1)) / k);
    c = c(c > v(1) & c <= v(end));
  endif
endfunction

## The cut points of edges as a first call gave them: the interior of each column's vector.
function cuts = given_cuts (caller, edges, n, isVector)
  if (isVector && isnumeric (edges))
    edges = {edges};
  endif
  if (! (iscell (edges) && numel (edges) == n))
    dagk.fail (caller, "edges",
               "edges must be what a first call returned for %d column(s): %s", n,
               merge (n == 1, "a row vector", sprintf ("a 1 x %d cell of row vectors", n)));
  endif
  cuts = cell (1, n);
  for j = 1:n
    e = edges{j};
    if (! (isnumeric (e) && isreal (e) && (isvector (e) || isempty (e)) && all (isfinite (e))
           && (numel (e) != 1) && all (diff (e(2:end-1)) > 0)
           && (numel (e) < 2 || e(1) <= e(end))))
      dagk.fail (caller, "edges",
                 "edges of column %d must be finite, [least, increasing cut points, largest]", j);
    endif
    cuts{j} = double (e(2:end-1)(:))';
  endfor
endfunction


## Against a plain reference: each value's bin counted by a loop over the cut points, for both
## methods, many sizes, bins and repeated values; the quantile bins near equal in size.
%!test
%! rand ("state", 3);
%! for trial = 1:40
%!   m = 1 + floor (rand () * 60);
%!   k = 1 + floor (rand () * 6);
%!   x = round (rand (m, 1) * (2 + 10 * rand ())) / 2;     # repeated values
%!   x(rand (m, 1) < 0.1) = NaN;
%!   for method = {"quantile", "interval"}
%!     [c, e] = discretize_columns (x, "method", method{1}, "bins", k);
%!     v = x(! isnan (x));
%!     assert (isnan (c), isnan (x));
%!     if (isempty (v))
%!       continue;
%!     endif
%!     cuts = e(2:end-1);
%!     assert ([e(1), e(end)], [min(v), max(v)]);
%!     assert (all (diff (cuts) > 0) && numel (cuts) <= k - 1);
%!     ref = ones (size (v));
%!     for t = cuts
%!       ref += v >= t;
%!     endfor
%!     assert (c(! isnan (x)), ref);
%!     if (strcmp (method{1}, "quantile"))
%!       assert (unique (ref)', 1:numel (cuts) + 1);        # every bin occurs
%!       if (numel (unique (v)) == numel (v))               # no ties: sizes within one of m/k
%!         sizes = accumarray (ref, 1)';
%!         assert (numel (sizes) == min (k, numel (v)) && max (sizes) - min (sizes) <= 1);
%!       endif
%!     else
%!       width = (max (v) - min (v)) / k;
%!       assert (cuts, min (v) + (1:numel (cuts)) * width, 1e-12 * max (1, abs (max (v))));
%!     endif
%!   endfor
%! endfor

## Matrices column by column, new records coded by the same edges, constant columns.
%!test
%! x = [1 5 2; 2 5 4; 3 5 6; 4 5 8; 5 5 NaN; 6 5 12];
%! [c, e] = discretize_columns (x, "bins", 2);
%! assert (c, [1 1 1; 1 1 1; 1 1 2; 2 1 2; 2 1 NaN; 2 1 2]);
%! assert (iscell (e) && numel (e) == 3);
%! assert (e{2}, [5 5]);
%! assert (discretize_columns ([0 5 100; 3.5 -1 6], "edges", e), [1 1 2; 1 1 2]);
%! [c, e] = discretize_columns ([0 10 20 30 40], "method", "interval", "bins", 4);
%! assert (c, [1 2 3 4 4]);
%! assert (e, [0 10 20 30 40]);
%! assert (discretize_columns ([-5 15 99], "edges", e), [1 2 4]);
%! assert (discretize_columns (true (3, 1)), ones (3, 1));
%! assert (discretize_columns ([NaN; NaN]), [NaN; NaN]);

%!error <x must be a real numeric vector or matrix> discretize_columns ({1, 2})
%!error <x must be a real numeric vector or matrix> discretize_columns ([1 2i])
%!error <x\(2,1\) is Inf> discretize_columns ([1; Inf])
%!error <method must be "quantile" or "interval", not "kmeans"> discretize_columns (1:4, "method", "kmeans")
%!error <bins must be a whole number from 1 to 2147483647, not 2.5> discretize_columns (1:4, "bins", 2.5)
%!error <option "bins" does not apply with "edges"> discretize_columns (1:4, "edges", [1 2 4], "bins", 2)
%!error <edges must be what a first call returned for 2 column> discretize_columns (ones (3, 2), "edges", [1 2])
%!error <edges of column 1 must be finite> discretize_columns (1:4, "edges", [1 3 2 4])
%!test
%! try
%!   discretize_columns (1:4, "bins", 0);
%! catch err
%!   assert (err.identifier, "dagkernels:discretize_columns:option_value");
%! end_try_catch

%!demo
%! ## Daily rainfall in millimetres, in three bins of about equal size, and two new days coded
%! ## by the same bins.
%! rain = [0 0.2 3.1 12 0 0.4 7.5 1.1 0 25 0.8 4.2];
%! [codes, edges] = discretize_columns (rain, "bins", 3)
%! discretize_columns ([0.1 30], "edges", edges)
