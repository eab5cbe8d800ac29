## t = fuzz_describe (name, args, nout): the call as Octave text that reproduces it (arguments
## written out in full, so that a finding can be pasted into octave-cli).
function t = fuzz_describe (name, args, nout)
  a = cellfun (@literal, args, "UniformOutput", false);
  t = sprintf ("%s(%s)", name, strjoin (a, ", "));
  if (nout > 0)
    t = sprintf ("[%s] = %s", strjoin (arrayfun (@(i) sprintf ("o%d", i), 1:nout, "UniformOutput", false), ", "), t);
  endif
endfunction

function t = literal (v)
  if (iscell (v))
    inner = cellfun (@literal, v(:)', "UniformOutput", false);
    t = sprintf ("reshape({%s}, [%s])", strjoin (inner, ", "), num2str (size (v)));
  elseif (isstruct (v))
    if (isempty (v))
      t = sprintf ("struct(%s)", strjoin (cellfun (@(f) sprintf ("'%s', {}", f), fieldnames (v)', "UniformOutput", false), ", "));
    else
      f = fieldnames (v);
      parts = cell (1, numel (f));
      for i = 1:numel (f)
        parts{i} = sprintf ("'%s', {%s}", f{i}, strjoin (cellfun (@literal, {v.(f{i})}, "UniformOutput", false), ", "));
      endfor
      t = sprintf ("reshape(struct(%s), [%s])", strjoin (parts, ", "), num2str (size (v)));
    endif
  elseif (issparse (v))
    [i, j, x] = find (v);
    t = sprintf ("sparse(%s, %s, %s, %d, %d)", mat2str (i'), mat2str (j'), mat2str (full (x)', 17), rows (v), columns (v));
  elseif (ischar (v))
    t = sprintf ("reshape(char(%s), [%s])", mat2str (double (v(:)')), num2str (size (v)));
  elseif (isnumeric (v) || islogical (v))
    if (isempty (v))
      t = sprintf ("zeros([%s], '%s')", num2str (size (v)), class (v));
      if (islogical (v))
        t = sprintf ("false([%s])", num2str (size (v)));
      endif
    elseif (ndims (v) > 2)
      t = sprintf ("reshape(%s, [%s])", literal (v(:)'), num2str (size (v)));
    elseif (isa (v, "double") || islogical (v))
      t = mat2str (v, 17);
    else
      t = sprintf ("%s(%s)", class (v), mat2str (double (v), 17));
    endif
  else
    t = func2str (v);
  endif
endfunction
