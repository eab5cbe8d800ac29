## arity = dagk.check_records (caller, data, arity)
## The one check of a records matrix for the functions that learn from records or fit tables to
## them: data is records x variables, full, real, of any numeric class (or logical), with at least
## one record and one variable, each value a whole number from 1 to the arity of its column, and
## an arity at most 2^31 - 1 (the plug-ins count in signed 32-bit integers).
##
## arity is [] for "each column's largest value", or one arity per column; the arities come back
## as a 1 x n double row. The records are never converted as a whole: integer classes are checked
## by their column minima and maxima in their own class, floating-point ones a block of at most
## 2^20 elements (whole columns, or parts of a long one) at a time, so that a check costs a pass
## over the data and a few megabytes besides it.
##
## Refused in caller's name, with identifiers dagkernels:<caller>:<reason>: text in place of
## records (data_text, pointing to read_records), any other non-matrix (data_class), no records
## or no variables (data_empty), NaN (data_missing, naming read_records' "missing" option), a
## fraction, a value below 1, Inf or one above 2^31 - 1 (data_value), a value above its column's
## given arity (data_range), an arity vector of the wrong length or with a bad entry (arity). The
## first bad value in column order is named with its row and column.
function arity = check_records (caller, data, arity)
  if (nargin < 3)
    arity = [];
  endif
  ## The largest arity the plug-ins' signed 32-bit counts hold.
  kMostArity = 2^31 - 1;
  ## Elements per block of a floating-point check: 8 MB of doubles for each temporary.
  kBlockElements = 2^20;

  if (ischar (data))
    dagk.fail (caller, "data_text", ["data is text ('%s'), not records; data must be a numeric ", ...
               "matrix of records x variables. Read a CSV file of records first: ", ...
               "[data, names, levels] = read_records ('%s')"], data(1, :), data(1, :));
  endif
  if (! (isnumeric (data) || islogical (data)) || ndims (data) != 2 || issparse (data)
      || ! isreal (data))
    dagk.fail (caller, "data_class", ["data must be a full, real numeric matrix of records x ", ...
               "variables, not %s"], describe (data));
  endif
  [N, n] = size (data);
  if (N == 0 || n == 0)
    dagk.fail (caller, "data_empty",
               "data has %d records and %d variables; it needs at least one of each", N, n);
  endif

  if (isinteger (data) || islogical (data))
    ## Whole numbers by their class: only the range is left to check, in the data's own class.
    lo = min (data, [], 1);
    j = find (lo < 1, 1);
    if (! isempty (j))
      refuse_value (caller, data, find (data(:, j) < 1, 1), j);
    endif
    hi = max (data, [], 1);
    j = find (hi > kMostArity, 1);
    if (! isempty (j))
      refuse_value (caller, data, find (data(:, j) > kMostArity, 1), j);
    endif
    top = double (hi);
  else
    top = zeros (1, n);
    ## Blocks of whole columns, or of part of one column when a column is longer than a block.
    height = min (N, kBlockElements);
    width = max (1, floor (kBlockElements / height));
    for c = 1:width:n
      cols = c:min (n, c + width - 1);
      for r = 1:height:N
        x = data(r:min (N, r + height - 1), cols);
        ## NaN fails the test of a whole number, and min and max pass it over; 2^31 is exact in
        ## single as in double.
        lo = min (x, [], 1);
        hi = max (x, [], 1);
        if (! (all (x(:) == fix (x(:))) && all (lo >= 1) && all (hi < 2^31)))
          ok = x >= 1 & x < 2^31 & x == fix (x);
          ## The first bad value in column order: the rows above this block of a column split
          ## into parts have passed already.
          j = find (! all (ok, 1), 1);
          i = find (! ok(:, j), 1);
          refuse_value (caller, data, r + i - 1, cols(j));
        endif
        top(cols) = max (top(cols), hi);
      endfor
    endfor
  endif

  if (isempty (arity))
    arity = top;
    return;
  endif
  if (! ((isnumeric (arity) || islogical (arity)) && isvector (arity) && isreal (arity)
         && ! issparse (arity)))
    dagk.fail (caller, "arity", "arity must be a numeric vector, one value per column of data");
  endif
  if (numel (arity) != n)
    dagk.fail (caller, "arity", "arity has %d elements; data has %d columns, one arity each",
               numel (arity), n);
  endif
  arity = double (arity(:)');
  bad = ! (arity >= 1 & arity <= kMostArity & arity == fix (arity));
  if (any (bad))
    j = find (bad, 1);
    dagk.fail (caller, "arity",
               "arity(%d) is %s; an arity must be a whole number from 1 to 2^31 - 1", j,
               dagk.value_text (arity(j)));
  endif
  over = top > arity;
  if (any (over))
    j = find (over, 1);
    i = find (data(:, j) > arity(j), 1);
    dagk.fail (caller, "data_range", "data(%d,%d) is %s, outside 1..%d (the arity of column %d)",
               i, j, dagk.value_text (data(i, j)), arity(j), j);
  endif
endfunction

## The refusal of data(i, j), a value that is not a whole number 1..2^31 - 1.
function refuse_value (caller, data, i, j)
  x = double (data(i, j));
  if (isnan (x))
    dagk.fail (caller, "data_missing", ["data(%d,%d) is NaN, a missing value; values must be ", ...
               "whole numbers 1..arity. read_records gives NaN for a missing value with ", ...
               "\"missing\", \"keep\"; with \"missing\", \"drop\" it leaves out the records that ", ...
               "miss a value"], i, j);
  elseif (isfinite (x) && x != fix (x))
    dagk.fail (caller, "data_value",
               "data(%d,%d) is %s, a fraction; values must be whole numbers 1..arity", i, j,
               dagk.value_text (x));
  elseif (x == 0 && ! any (data(:) < 0))
    ## Codes counted from 0, as many files and csvread give them.
    dagk.fail (caller, "data_value",
               ["data(%d,%d) is 0; codes start at 1 (values are whole numbers 1..arity): ", ...
                "codes counted from 0 take 1 added (data + 1), or read the file with ", ...
                "read_records, which codes each column's values 1..r"], i, j);
  elseif (x >= 2^31)
    dagk.fail (caller, "data_value", ["data(%d,%d) is %s; values must be whole numbers 1..arity, ", ...
               "and an arity at most 2^31 - 1 (2147483647)"], i, j, dagk.value_text (x));
  else
    dagk.fail (caller, "data_value", "data(%d,%d) is %s; values must be whole numbers 1..arity",
               i, j, dagk.value_text (x));
  endif
endfunction

function t = describe (x)
  if (issparse (x))
    t = "a sparse matrix";
  elseif ((isnumeric (x) || islogical (x)) && ! isreal (x))
    t = "a complex matrix";
  elseif (isnumeric (x) || islogical (x))
    t = sprintf ("an array of %d dimensions", ndims (x));
  else
    t = sprintf ("a %s", class (x));
  endif
endfunction

%!test
%! assert (dagk.check_records ("learn_dag", uint8 ([1 2 3; 2 1 1])), [2 2 3]);
%! assert (dagk.check_records ("learn_dag", [1 2; 2 2], int8 ([3 2])), [3 2]);
%! assert (dagk.check_records ("learn_dag", single ([1 4]), [2; 5]), [2 5]);
%! assert (dagk.check_records ("learn_dag", true (3, 2)), [1 1]);
%! assert (dagk.check_records ("learn_dag", int64 ([1 2^31 - 1])), [1 2^31 - 1]);
%! assert (dagk.check_records ("learn_dag", [1 2^31 - 1]), [1 2^31 - 1]);

## Blocks of columns: a bad value found in a later block is still named by its place, and the
## arities of every block come back; a column longer than a block is checked in parts.
%!test
%! data = ones (2^19, 5);
%! data(7, 4) = 3;
%! assert (dagk.check_records ("learn_dag", data), [1 1 1 3 1]);
%! long = ones (2^20 + 5, 2);
%! long(2^20 + 3, 1) = 4;
%! assert (dagk.check_records ("learn_dag", long), [4 1]);
%! long(2^20 + 2, 2) = NaN;
%! long(2^20 + 4, 1) = 0;
%! fail ("dagk.check_records ('learn_dag', long)", "data\\(1048580,1\\) is 0;");
%! data(9, 5) = 0.5;
%! try
%!   dagk.check_records ("learn_dag", data);
%!   error ("dagkernels:test:not_refused", "not refused");
%! catch err
%!   assert (err.identifier, "dagkernels:learn_dag:data_value");
%!   assert (err.message, "learn_dag: data(9,5) is 0.5, a fraction; values must be whole numbers 1..arity");
%! end_try_catch

## Each refusal with its identifier: text, class, empty, missing, value, range, arity.
%!test
%! cases = {
%!   "records.csv", [], "data_text", "data is text ('records.csv'), not records";
%!   {1, 2}, [], "data_class", "not a cell";
%!   sparse([1 2]), [], "data_class", "not a sparse matrix";
%!   complex([1 2], [0 1]), [], "data_class", "not a complex matrix";
%!   ones(2, 2, 2), [], "data_class", "not an array of 3 dimensions";
%!   zeros(0, 3), [], "data_empty", "data has 0 records and 3 variables";
%!   [1 1; 2 NaN], [], "data_missing", "data(2,2) is NaN, a missing value";
%!   single([1 NaN]), [], "data_missing", "data(1,2) is NaN";
%!   [1 1.5; 2 2], [], "data_value", "data(1,2) is 1.5, a fraction";
%!   [0 1; 2 2], [], "data_value", "data(1,1) is 0;";
%!   int8([1 -1]), [], "data_value", "data(1,2) is -1;";
%!   [1 Inf], [], "data_value", "data(1,2) is Inf;";
%!   [1 2^31], [], "data_value", "data(1,2) is 2147483648; values must be whole numbers 1..arity, and an arity at most 2^31 - 1";
%!   [1 0; 0 2], [], "data_value", "data(2,1) is 0; codes start at 1 (values are whole numbers 1..arity): codes counted from 0 take 1 added (data + 1), or read the file with read_records";
%!   [1 0; -1 2], [], "data_value", "data(2,1) is -1; values must be whole numbers 1..arity";
%!   uint32([1 2^31]), [], "data_value", "data(1,2) is 2147483648";
%!   single([1 2^31]), [], "data_value", "data(1,2) is 2147483648";
%!   [1 1; 3 2], [2 2], "data_range", "data(2,1) is 3, outside 1..2 (the arity of column 1)";
%!   [1 1], [2 2 2], "arity", "arity has 3 elements; data has 2 columns";
%!   [1 1], [2 0], "arity", "arity(2) is 0; an arity must be a whole number from 1 to 2^31 - 1";
%!   [1 1], [2 Inf], "arity", "arity(2) is Inf";
%!   [1 1], [2 2^31], "arity", "arity(2) is 2147483648";
%!   [1 1], {2, 2}, "arity", "arity must be a numeric vector"};
%! for k = 1:rows (cases)
%!   [data, arity, reason, part] = cases{k, :};
%!   try
%!     dagk.check_records ("score_dag", data, arity);
%!     error ("dagkernels:test:not_refused", "case %d was not refused", k);
%!   catch err
%!     assert (strcmp (err.identifier, ["dagkernels:score_dag:" reason]), "case %d: %s", k,
%!             err.identifier);
%!     assert (! isempty (strfind (err.message, part)), "case %d: %s", k, err.message);
%!   end_try_catch
%! endfor

## The refusals of text and of missing values say what to do instead.
%!error <read_records \('records.csv'\)> dagk.check_records ("learn_dag", "records.csv")
%!error <"missing", "keep"; with "missing", "drop"> dagk.check_records ("learn_dag", [1 NaN])
