## names = dagk.node_names (caller, names, n)
## The names of n nodes as a caller of the package takes them: empty gives "X1", "X2", ...;
## otherwise a cell of n texts, refused in `caller`'s name when it is not one.
function names = node_names (caller, names, n)
  if (isempty (names))
    names = arrayfun (@(j) sprintf ("X%d", j), 1:n, "uniformoutput", false);
  elseif (! iscellstr (names) || numel (names) != n)
    error ("%s: NAMES must be a cell of %d names, one per node", caller, n);
  endif
endfunction
