## net = random_network (n, maxParents, arity, seed)
## A random discrete Bayesian network in the form read_bif returns: n variables of the given
## arity (scalar or 1 x n), each with 0..maxParents parents drawn among the variables before it
## in a random order, and tables whose columns lean clearly toward one value, so that the edges
## leave a trace in sampled data. The caller's random number state is left as it was.
function net = random_network (n, maxParents, arity, seed)
  if (isscalar (arity))
    arity = repmat (arity, 1, n);
  endif
  saved = rand ("state");
  unwind_protect
    rand ("state", seed);
    order = randperm (n);
    dag = false (n);
    for k = 2:n
      j = order(k);
      m = min (k - 1, floor (rand () * (maxParents + 1)));
      earlier = order(1:k-1);
      dag(earlier(randperm (k - 1, m)), j) = true;
    endfor
    cpt = cell (1, n);
    for j = 1:n
      pa = find (dag(:, j))';
      shape = [arity(j), arity(pa)];
      cols = prod (arity(pa));
      ## Squared uniforms: most mass on a value or two, different per parent configuration.
      w = rand (arity(j), cols) .^ 4 + 0.02;
      cpt{j} = reshape (w ./ sum (w, 1), [shape, 1]);
    endfor
  unwind_protect_cleanup
    rand ("state", saved);
  end_unwind_protect
  names = arrayfun (@(j) sprintf ("X%d", j), 1:n, "UniformOutput", false);
  states = arrayfun (@(j) arrayfun (@(v) sprintf ("s%d", v), 1:arity(j), "UniformOutput", false),
                     1:n, "UniformOutput", false);
  net = struct ("names", {names}, "states", {states}, "dag", dag, "cpt", {cpt});
endfunction
