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
      || ! one_line_texts (names))
    error ("%s: NET.names must be a 1 x n cell of non-empty names", caller);
  endif
  n = numel (names);
  if (repeats (names))
    error ("%s: NET.names names a variable twice", caller);
  endif
  if (! iscell (net.states) || numel (net.states) != n)
    error ("%s: NET.states must be a cell with one entry per variable", caller);
  endif
  ## Every call of the inference functions checks its network: one pass over all the states and
  ## all the tables finds whether anything is wrong, and only then does the loop below name the
  ## first fault.
  if (! states_look_right (net.states))
    for i = 1:n
      s = net.states{i};
      if (! iscellstr (s) || isempty (s) || ! one_line_texts (s))
        error ("%s: NET.states{%d} must be a non-empty cell of non-empty state names", caller, i);
      endif
      if (repeats (s))
        error ("%s: variable '%s' names a state twice", caller, names{i});
      endif
    endfor
  endif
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
  if (! tables_look_right (net.cpt, arity, dag))
    for i = 1:n
      t = net.cpt{i};
      want = [arity(i), arity(dag(:, i))];
      if (! isnumeric (t) || ! isreal (t) || issparse (t))
        error ("%s: NET.cpt{%d} must be a real numeric array", caller, i);
      endif
      sz = size (t);
      m = max (numel (sz), numel (want));
      if (any ([sz, ones(1, m - numel (sz))] != [want, ones(1, m - numel (want))]))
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
  endif
  ## Parents first, the lowest-numbered free node at each step (sample_bn draws in this order).
  order = zeros (1, n);
  left = true (1, n);
  waiting = sum (dag, 1);
  for k = 1:n
    free = find (left & waiting == 0, 1);
    if (isempty (free))
      error ("%s: NET.dag has a cycle", caller);
    endif
    order(k) = free;
    left(free) = false;
    waiting -= dag(free, :);
  endfor
endfunction

## True when a cell of texts holds one twice (a sort and a look at neighbours: unique is far
## slower, and this check runs on every call of the inference functions).
function r = repeats (c)
  c = sort (c(:));
  r = any (strcmp (c(1:end-1), c(2:end)));
endfunction

## True when every text of the cell is a non-empty row.
function r = one_line_texts (c)
  r = (all (cellfun ("ndims", c(:)) == 2) && all (cellfun ("size", c(:), 1) == 1)
       && ! any (cellfun ("isempty", c(:))));
endfunction

## False when some state list is not a non-empty cell of one-line names or names a state twice.
function r = states_look_right (states)
  r = (all (cellfun ("iscellstr", states(:))) && ! any (cellfun ("isempty", states(:))));
  if (! r)
    return;
  endif
  flat = cellfun (@(c) c(:)', states(:)', "uniformoutput", false);
  flat = [flat{:}];
  r = one_line_texts (flat);
  if (r)
    [~, ~, id] = unique (flat(:));
    owner = repelem ((1:numel (states))', cellfun ("numel", states(:)));
    pairs = sortrows ([owner, id(:)]);
    r = ! any (all (diff (pairs, 1, 1) == 0, 2));
  endif
endfunction

## False when some table is not real, numeric and full, is not of the size its states and parents
## make, holds a value outside [0, 1] or has a column whose sum is off 1 by more than 1e-6.
function r = tables_look_right (cpt, arity, dag)
  cpt = cpt(:)';
  n = numel (cpt);
  r = (all (cellfun ("isnumeric", cpt)) && all (cellfun ("isreal", cpt))
       && ! any (cellfun (@issparse, cpt)));
  if (! r)
    return;
  endif
  [pr, pc] = find (dag);
  first = cumsum ([1, sum(dag, 1)]);
  D = max ([cellfun("ndims", cpt), 1 + sum(dag, 1), 2]);
  want = ones (n, D);
  want(:, 1) = arity(:);
  want(sub2ind ([n, D], pc, 2 + (1:numel (pr))' - first(pc)')) = arity(pr);
  got = zeros (n, D);
  for d = 1:D
    got(:, d) = cellfun ("size", cpt, d)';
  endfor
  r = all (got(:) == want(:));
  if (! r)
    return;
  endif
  values = cellfun (@(t) double (t(:)), cpt, "uniformoutput", false);
  values = vertcat (values{:});
  r = all (values >= 0 & values <= 1);
  if (r)
    cols = cellfun ("numel", cpt) ./ arity(:)';
    colOf = repelem ((1:sum (cols))', repelem (arity(:), cols(:)));
    r = ! any (abs (accumarray (colOf, values) - 1) > 1e-6);
  endif
endfunction
