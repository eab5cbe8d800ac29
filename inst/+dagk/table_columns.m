## q = dagk.table_columns (caller, name, r, rp, line)
## The number of parent configurations q = prod (rp) of a table over a variable `name` of r
## states whose parents have rp states each, after the package's one cap on the size of a table:
## r * q entries of at most kMostEntries, refused in caller's name (identifier
## dagkernels:<caller>:too_large) before anything of that size is made; line, when given,
## is the line of a file the table comes from, named first in the message.
function q = table_columns (caller, name, r, rp, line)
  ## 2^27 doubles are 1 GiB: no network written by hand or learned from records needs a table
  ## this large, and one that size would already strain sampling and fitting.
  kMostEntries = 2^27;
  q = prod (rp);
  if (r * q > kMostEntries)
    where = "";
    if (nargin >= 5)
      where = sprintf ("line %d: ", line);
    endif
    dagk.fail (caller, "too_large",
               "%sthe table of '%s' would hold %g entries (more than 2^27)", where, name, r * q);
  endif
endfunction

%!assert (dagk.table_columns ("f", "a", 2, [3 4]), 12)
%!assert (dagk.table_columns ("f", "a", 2, []), 1)
%!error <f: line 7: the table of 'a'> dagk.table_columns ("f", "a", 2^20, 2^20, 7)
%!error <f: the table of 'a' would hold 2.68435e\+08 entries \(more than 2\^27\)> dagk.table_columns ("f", "a", 2, [2^13 2^14])
