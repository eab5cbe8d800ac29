## order = dagk.check_bn (net, caller)
## Refuses a network struct that read_bif could not have made, with a message naming the first
## fault, and returns a topological order of its nodes (parents before children).
function order = check_bn (net, caller)
  if (! isstruct (net) || ! isscalar (net))
    error ("%s: NET must be a scalar struct", caller);
  endif
  for f = {"names", "states", "dag", "cpt"}
    if (! isfield (net, f{1}))
      error ("%s: NET has no field '%s'", caller, f{1});
    endif
  endfor
  names = net.names;
  if (! iscellstr (names) || isempty (names) || ! isvector (names)
      || ! all (cellfun (@(s) isrow (s) && ! isempty (s), names)))
    error ("%s: NET.names must be a 1 x n cell of non-empty names", caller);
  endif
  n = numel (names);
  if (numel (unique (names)) != n)
    error ("%s: NET.names names a variable twice", caller);
  endif
  if (! iscell (net.states) || numel (net.states) != n)
    error ("%s: NET.states must be a cell with one entry per variable", caller);
  endif
  for i = 1:n
    s = net.states{i};
    if (! iscellstr (s) || isempty (s) || ! all (cellfun (@(x) isrow (x) && ! isempty (x), s)))
      error ("%s: NET.states{%d} must be a non-empty cell of non-empty state names", caller, i);
    endif
    if (numel (unique (s)) != numel (s))
      error ("%s: variable '%s' names a state twice", caller, names{i});
    endif
  endfor
  dag = net.dag;
  if (! (islogical (dag) || isnumeric (dag)) || ! isequal (size (dag), [n n])
      || ! all (dag(:) == 0 | dag(:) == 1))
    error ("%s: NET.dag must be an n x n matrix of zeros and ones", caller);
  endif
  dag = logical (dag);
  if (any (diag (dag)))
    error ("%s: variable '%s' is its own parent", caller, names{find (diag (dag), 1)});
  endif
  if (! iscell (net.cpt) || numel (net.cpt) != n)
    error ("%s: NET.cpt must be a cell with one table per variable", caller);
  endif
  arity = cellfun ("numel", net.states);
  for i = 1:n
    t = net.cpt{i};
    want = [arity(i), arity(dag(:, i))];
    if (! isnumeric (t) || ! isreal (t) || issparse (t))
      error ("%s: NET.cpt{%d} must be a real numeric array", caller, i);
    endif
    sz = size (t);
    m = max (numel (sz), numel (want));
    if (! isequal ([sz, ones(1, m - numel (sz))], [want, ones(1, m - numel (want))]))
      error ("%s: NET.cpt{%d} of '%s' is %s; its states and parents make it %s", caller, i, ...
             names{i}, mat2str (sz), mat2str ([want 1](1:max (2, numel (want)))));
    endif
    t = double (t);
    if (! all (t(:) >= 0 & t(:) <= 1))
      error ("%s: NET.cpt{%d} of '%s' holds a value that is not a probability", caller, i, ...
             names{i});
    endif
    total = sum (reshape (t, arity(i), []), 1);
    if (any (abs (total - 1) > 1e-6))
      error ("%s: a distribution of NET.cpt{%d} ('%s') sums to %.9g, not 1", caller, i, ...
             names{i}, total(find (abs (total - 1) > 1e-6, 1)));
    endif
  endfor
  order = zeros (1, n);
  left = true (1, n);
  for k = 1:n
    free = find (left & ! any (dag(left, :), 1), 1);
    if (isempty (free))
      error ("%s: NET.dag has a cycle", caller);
    endif
    order(k) = free;
    left(free) = false;
  endfor
endfunction
