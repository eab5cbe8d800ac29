## X = network.bn_records (data, arity, caller)
## Records for the inference functions: one column per variable of the network, each value a
## whole number from 1 to its variable's number of states, or NaN for a missing value; no records
## at all is allowed. Checked by the package's one records check (dagk.check_records, its
## messages and identifiers) with the gaps filled in, and returned as double with the gaps NaN;
## a wrong number of columns is refused as bad_records.
function X = bn_records (data, arity, caller)
  n = numel (arity);
  if ((isnumeric (data) || islogical (data)) && ismatrix (data) && columns (data) != n)
    dagk.fail (caller, "bad_records",
               "DATA has %d columns; the network has %d variables, one column each in its order",
               columns (data), n);
  endif
  if ((isnumeric (data) || islogical (data)) && ismatrix (data) && rows (data) == 0)
    X = zeros (0, n);
    return;
  endif
  if (isfloat (data) && any (isnan (data(:))))
    filled = data;
    filled(isnan (filled)) = 1;
    dagk.check_records (caller, filled, arity);
  else
    dagk.check_records (caller, data, arity);
  endif
  X = double (data);
endfunction

%!test
%! X = network.bn_records (int8 ([1 2; 2 1]), [2 2], "f");
%! assert (X, [1 2; 2 1]);
%! assert (class (X), "double");
%! Y = network.bn_records ([NaN 1], [2 2], "f");
%! assert (isnan (Y(1)));
%! assert (size (network.bn_records (zeros (0, 2), [2 2], "f")), [0 2]);
%!error id=dagkernels:f:bad_records network.bn_records ([1 2 1], [2 2], "f")
%!error id=dagkernels:f:data_range network.bn_records ([1 1; 3 1], [2 2], "f")
%!error id=dagkernels:f:data_value network.bn_records ([Inf 1], [2 2], "f")
%!error id=dagkernels:f:data_class network.bn_records ({1, 2}, [2 2], "f")
