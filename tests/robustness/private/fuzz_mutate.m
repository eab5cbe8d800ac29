## v = fuzz_mutate (v): a small change to a well-formed argument (most faults hide next to valid
## input): one element set to a boundary value or nudged, a change of class, of shape or of
## sparseness, or for a struct or cell a field or element changed or dropped.
function v = fuzz_mutate (v)
  if (isstruct (v))
    v = mutate_struct (v);
  elseif (iscell (v))
    v = mutate_cell (v);
  elseif (isnumeric (v) || islogical (v) || ischar (v))
    v = mutate_array (v);
  else
    v = fuzz_wild ();
  endif
endfunction

function v = mutate_array (v)
  switch (randi (12))
    case {1, 2, 3}                      # one element to a boundary value
      if (! isempty (v))
        v = double (v);
        v(randi (numel (v))) = fuzz_special ();
      endif
    case {4, 5}                         # one element nudged
      if (! isempty (v))
        v = double (v);
        i = randi (numel (v));
        v(i) = v(i) + fuzz_pick ({1, -1, 0.5, -0.5, 2^31, -v(i) - 1});
      endif
    case 6
      v = fuzz_cast (double (v), fuzz_pick (fuzz_classes ()));
    case 7
      if (isreal (v) && ndims (v) == 2 && ! ischar (v))
        v = sparse (double (v));
      else
        v = complex (double (v), 1);
      endif
    case 8
      v = complex (double (v), ones (size (v)));
    case 9                              # one row or column fewer
      if (rows (v) > 0 && rand (1) < 0.5)
        v(end, :) = [];
      elseif (columns (v) > 0)
        v(:, end) = [];
      endif
    case 10                             # one row or column more, or a transpose
      if (ndims (v) == 2)
        v = fuzz_pick ({[v; v(end:min(end, rows(v)), :)], [v, v(:, end:min(end, columns(v)))], v.'});
      endif
    case 11                             # a third dimension, or nothing left
      v = fuzz_pick ({reshape (v, [size(v, 1), 1, numel(v) / max(size(v, 1), 1)]), ...
                      v([], :), v(:, []), cat(3, v, v)});
    otherwise
      v = {v};
  endswitch
endfunction

function v = mutate_struct (v)
  f = fieldnames (v);
  if (isempty (f) || isempty (v))
    v = fuzz_wild ();
    return;
  endif
  k = f{randi (numel (f))};
  switch (randi (5))
    case 1
      v = rmfield (v, k);
    case 2
      v = [v, v];
    case 3
      v.(k) = fuzz_wild ();
    otherwise
      v.(k) = fuzz_mutate (v.(k));
  endswitch
endfunction

function v = mutate_cell (v)
  switch (randi (5))
    case 1
      if (! isempty (v))
        v(end) = [];
      endif
    case 2
      v{end + 1} = fuzz_wild ();
    case 3
      v = v(:);
    otherwise
      if (! isempty (v))
        i = randi (numel (v));
        if (isempty (v{i}))
          v{i} = fuzz_wild ();
        else
          v{i} = fuzz_mutate (v{i});
        endif
      endif
  endswitch
endfunction
