## X = dagk.bn_records (data, arity, caller)
## Records for the inference functions: a real matrix with one column per variable of the
## network, each value a whole number from 1 to its variable's number of states or NaN (missing).
## Refused with the first bad value, its record and its column (identifier bad_records or
## bad_value).
function X = bn_records (data, arity, caller)
  n = numel (arity);
  if (! (isnumeric (data) || islogical (data)) || ! isreal (data) || ndims (data) != 2
      || issparse (data) || columns (data) != n)
    dagk.fail (caller, "bad_records",
               "DATA must be a real matrix of records x %d variables, in the network's order", n);
  endif
  X = double (data);
  bad = ! (isnan (X) | (X >= 1 & X <= arity & X == fix (X)));
  if (any (bad(:)))
    [k, j] = find (bad, 1);
    dagk.fail (caller, "bad_value",
               "record %d, column %d holds %g; values must be whole numbers 1..%d or NaN (missing)",
               k, j, X(k, j), arity(j));
  endif
endfunction

%!test
%! X = dagk.bn_records (int8 ([1 2; 2 1]), [2 2], "f");
%! assert (X, [1 2; 2 1]);
%! assert (class (X), "double");
%! Y = dagk.bn_records ([NaN 1], [2 2], "f");
%! assert (isnan (Y(1)));
%!error id=dagkernels:f:bad_records dagk.bn_records ([1 2 1], [2 2], "f")
%!error <record 2, column 1 holds 3> dagk.bn_records ([1 1; 3 1], [2 2], "f")
%!error <holds Inf> dagk.bn_records ([Inf 1], [2 2], "f")
