## names = dagk.node_names (caller, names, n, what)
## The package's one rule for the names of n nodes (variables): empty gives "X1", "X2", ...;
## otherwise a cell of n non-empty texts, no two alike, returned as a 1 x n cell. what names the
## argument in messages (default "NAMES"). Refused in caller's name with the identifiers
## dagkernels:<caller>:names (not a cell of n texts), empty_name and repeated_name.
function names = node_names (caller, names, n, what)
  if (nargin < 4)
    what = "NAMES";
  endif
  if (isempty (names) && ! (iscell (names) && n == 0))
    names = arrayfun (@(j) sprintf ("X%d", j), 1:n, "uniformoutput", false);
    return;
  endif
  if (! iscellstr (names) || numel (names) != n)
    dagk.fail (caller, "names", "%s must be a cell of %d names, one per node", what, n);
  endif
  names = names(:)';
  ok = cellfun (@(s) isrow (s) && ! isempty (s), names);
  if (! all (ok))
    j = find (! ok, 1);
    dagk.fail (caller, "empty_name", "%s{%d} is empty or not one line of text; every node needs a name",
               what, j);
  endif
  [u, first, group] = unique (names, "first");
  if (numel (u) != n)
    seen = false (1, numel (u));
    for j = 1:n
      if (seen(group(j)))
        dagk.fail (caller, "repeated_name", "%s{%d} and %s{%d} are both '%s'; node names must differ",
                   what, first(group(j)), what, j, names{j});
      endif
      seen(group(j)) = true;
    endfor
  endif
endfunction

%!assert (dagk.node_names ("f", [], 3), {"X1", "X2", "X3"})
%!assert (dagk.node_names ("f", {"b"; "a"}, 2), {"b", "a"})
%!error <f: NAMES must be a cell of 2 names, one per node> dagk.node_names ("f", {"a"}, 2)
%!error <f: NET.names\{2\} is empty> dagk.node_names ("f", {"a", ""}, 2, "NET.names")
%!error <f: NAMES\{1\} and NAMES\{3\} are both 'a'; node names must differ> dagk.node_names ("f", {"a", "b", "a"}, 3)
%!test
%! try
%!   dagk.node_names ("fit_cpts", {"a", "a"}, 2);
%! catch err
%!   assert (err.identifier, "dagkernels:fit_cpts:repeated_name");
%! end_try_catch
