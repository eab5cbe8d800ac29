## order = dagk.check_bn (net, caller)
## Refuses a network struct that read_bif could not have made, with a message naming the first
## fault, and returns a topological order of its nodes (parents before children).
function order = check_bn (net, caller)
  if (! isstruct (net) || ! isscalar (net))
    dagk.fail (caller, "net", "NET must be a scalar struct");
  endif
  for f = {"names", "states", "dag", "cpt"}
    if (! isfield (net, f{1}))
      dagk.fail (caller, "net", "NET has no field '%s'", f{1});
    endif
  endfor
  if (! iscell (net.names) || isempty (net.names) || ! isvector (net.names))
    dagk.fail (caller, "names", "NET.names must be a 1 x n cell of non-empty names");
  endif
  n = numel (net.names);
  names = dagk.node_names (caller, net.names, n, "NET.names");
  if (! iscell (net.states) || numel (net.states) != n)
    dagk.fail (caller, "states", "NET.states must be a cell with one entry per variable");
  endif
  dag = net.dag;
  ## A network that passes every check at once is taken as it is; otherwise the checks run node
  ## by node, to name the first fault.
  if (! all_good (net, n))
    node_by_node (net, n, names, caller);
  endif
  dag = logical (dag);
  [cycle, order, text] = dagk.find_cycle (dag, names);
  if (! isempty (cycle))
    dagk.fail (caller, "cycle", "NET.dag has a cycle: %s", text);
  endif
endfunction

## Every check of check_bn at once, over all nodes: true when the network passes them all.
function ok = all_good (net, n)
  ok = false;
  S = net.states;
  if (! all (cellfun ("iscellstr", S)))
    return;
  endif
  arity = cellfun ("numel", S);
  if (any (arity == 0))
    return;
  endif
  if (all (cellfun ("size", S, 1) == 1))
    flat = [S{:}];
  else
    flat = cellfun (@(s) s(:)', S, "uniformoutput", false);
    flat = [flat{:}];
  endif
  if (any (cellfun ("isempty", flat)) || ! all (cellfun ("size", flat, 1) == 1)
      || ! all (cellfun ("ndims", flat) == 2))
    return;
  endif
  [~, ~, id] = unique (flat);
  owner = repelem (1:n, arity);
  if (numel (unique (owner(:) * (numel (flat) + 1) + id(:))) != numel (flat))
    return;
  endif
  dag = net.dag;
  if (! (islogical (dag) || isnumeric (dag)) || ! isequal (size (dag), [n n]))
    return;
  endif
  if (! islogical (dag) && ! all (dag(:) == 0 | dag(:) == 1))
    return;
  endif
  dag = logical (dag);
  if (any (diag (dag)) || ! iscell (net.cpt) || numel (net.cpt) != n)
    return;
  endif
  T = net.cpt;
  if (! all (cellfun ("isnumeric", T)) || ! all (cellfun ("isreal", T)) || any (cellfun (@issparse, T)))
    return;
  endif
  ## want(i, d): the size of node i's table along dimension d (its parents in node order).
  [pr, pc] = find (dag);
  np = accumarray (pc(:), 1, [n 1]);
  rank = (1:numel (pc))' - cumsum ([0; np])(pc(:));
  D = max ([2; np + 1; cellfun("ndims", T(:))]);
  want = ones (n, D);
  want(:, 1) = arity;
  want(sub2ind ([n D], pc(:), rank(:) + 1)) = arity(pr);
  for d = 1:D
    if (any (cellfun ("size", T(:), d) != want(:, d)))
      return;
    endif
  endfor
  values = cellfun (@(t) double (t(:)), T, "uniformoutput", false);
  if (! all (vertcat (values{:}) >= 0 & vertcat (values{:}) <= 1))
    return;
  endif
  ## The sums of the columns of the tables of r states, a group at a time: the sums of each
  ## table alone, in the same order.
  for r = unique (arity)
    total = sum (reshape (vertcat (values{arity == r}), r, []), 1);
    if (any (abs (total - 1) > 1e-6))
      return;
    endif
  endfor
  ok = true;
endfunction

## The checks node by node, failing on the first fault.
function node_by_node (net, n, names, caller)
  for i = 1:n
    s = net.states{i};
    if (! iscellstr (s) || isempty (s))
      dagk.fail (caller, "states", "NET.states{%d} must be a non-empty cell of non-empty state names", i);
    endif
    empty = find (cellfun ("isempty", s), 1);
    if (! isempty (empty))
      dagk.fail (caller, "states", "variable '%s' has an empty state name (state %d of NET.states{%d})",
                 names{i}, empty, i);
    endif
    if (! all (cellfun ("isrow", s)))
      dagk.fail (caller, "states", "NET.states{%d} must be a non-empty cell of non-empty state names", i);
    endif
    [u, first] = unique (s);
    if (numel (u) != numel (s))
      twice = s{setdiff (1:numel (s), first)(1)};
      dagk.fail (caller, "states", "variable '%s' names a state twice: %s", names{i},
                 dagk.value_text (twice));
    endif
  endfor
  dag = net.dag;
  if (! (islogical (dag) || isnumeric (dag)) || ! isequal (size (dag), [n n])
      || ! all (dag(:) == 0 | dag(:) == 1))
    dagk.fail (caller, "dag", "NET.dag must be an n x n matrix of zeros and ones");
  endif
  dag = logical (dag);
  if (any (diag (dag)))
    dagk.fail (caller, "cycle", "variable '%s' is its own parent", names{find (diag (dag), 1)});
  endif
  if (! iscell (net.cpt) || numel (net.cpt) != n)
    dagk.fail (caller, "cpt", "NET.cpt must be a cell with one table per variable");
  endif
  arity = cellfun ("numel", net.states);
  for i = 1:n
    t = net.cpt{i};
    want = [arity(i), arity(dag(:, i))];
    if (! isnumeric (t) || ! isreal (t) || issparse (t))
      dagk.fail (caller, "cpt", "NET.cpt{%d} must be a real numeric array", i);
    endif
    sz = size (t);
    m = max (numel (sz), numel (want));
    if (! isequal ([sz, ones(1, m - numel (sz))], [want, ones(1, m - numel (want))]))
      dagk.fail (caller, "cpt", "NET.cpt{%d} of '%s' is %s; its states and parents make it %s", i,
                 names{i}, mat2str (sz), mat2str ([want 1](1:max (2, numel (want)))));
    endif
    t = double (t);
    if (! all (t(:) >= 0 & t(:) <= 1))
      dagk.fail (caller, "cpt", "NET.cpt{%d} of '%s' holds a value that is not a probability", i,
                 names{i});
    endif
    total = sum (reshape (t, arity(i), []), 1);
    if (any (abs (total - 1) > 1e-6))
      dagk.fail (caller, "cpt", "a distribution of NET.cpt{%d} ('%s') sums to %.9g, not 1", i,
                 names{i}, total(find (abs (total - 1) > 1e-6, 1)));
    endif
  endfor
endfunction

%!shared net
%! net = struct ("names", {{"a", "b"}}, "states", {{{"y", "n"}, {"y", "n"}}}, ...
%!               "dag", logical ([0 1; 0 0]), "cpt", {{[0.5; 0.5], [0.9 0.2; 0.1 0.8]}});
%!assert (dagk.check_bn (net, "f"), [1 2])
%!error <f: NET.names\{1\} and NET.names\{2\} are both 'a'> dagk.check_bn (setfield (net, "names", {"a", "a"}), "f")
%!error <f: NET.dag has a cycle: a -. b -. a> dagk.check_bn (setfield (setfield (net, "dag", logical ([0 1; 1 0])), "cpt", {[0.5 0.5; 0.5 0.5], [0.9 0.2; 0.1 0.8]}), "f")
%!error <f: variable 'b' names a state twice: "y"> dagk.check_bn (setfield (net, "states", {{"y", "n"}, {"y", "y"}}), "f")
%!error <f: variable 'a' has an empty state name \(state 2 of NET.states\{1\}\)> dagk.check_bn (setfield (net, "states", {{"y", ""}, {"y", "n"}}), "f")
%!error <f: NET.cpt\{2\} of 'b' is \[2 1\]> dagk.check_bn (setfield (net, "cpt", {[0.5; 0.5], [0.5; 0.5]}), "f")
