## net = random_network (n, maxParents, arity, seed, name, value, ...)
## A random discrete Bayesian network in the form read_bif returns: n variables (named X1..Xn,
## states s1..sk), each with 0..maxParents parents drawn among the variables before it in a
## random order. arity is a scalar, 1 x n, or a cell {low, high}: a range drawn per variable.
## By default the tables' columns lean clearly toward one value, so that the edges leave a trace
## in sampled data. Options:
##   "window", w   parents among the w variables just before each one in the order only (as in
##                 the large networks built by hand, where a variable depends on a few near it:
##                 elimination clusters stay small however large n is); default all of them.
##   "zeros", f    plain uniform table entries, about a fraction f of them set to zero (then
##                 renormalized; a column left without mass puts it all on its first value), so
##                 that some evidence is impossible; default 0, the leaning tables.
## The caller's random number state is left as it was; a seed gives the same network each time.
function net = random_network (n, maxParents, arity, seed, varargin)
  window = Inf;
  zeroShare = 0;
  for k = 1:2:numel (varargin)
    switch (varargin{k})
      case "window"
        window = varargin{k + 1};
      case "zeros"
        zeroShare = varargin{k + 1};
      otherwise
        error ("random_network: unknown option %s", varargin{k});
    endswitch
  endfor
  saved = rand ("state");
  unwind_protect
    rand ("state", seed);
    if (iscell (arity))
      arity = arity{1} + floor (rand (1, n) * (arity{2} - arity{1} + 1));
    elseif (isscalar (arity))
      arity = repmat (arity, 1, n);
    endif
    order = randperm (n);
    dag = false (n);
    for k = 2:n
      near = order(max (1, k - window):k-1);
      m = min (numel (near), floor (rand () * (maxParents + 1)));
      dag(near(randperm (numel (near), m)), order(k)) = true;
    endfor
    cpt = cell (1, n);
    for j = 1:n
      pa = find (dag(:, j))';
      if (zeroShare > 0)
        w = rand (arity(j), prod (arity(pa)));
        w(rand (size (w)) < zeroShare) = 0;
        w(1, sum (w, 1) == 0) = 1;
      else
        ## Squared uniforms: most mass on a value or two, different per parent configuration.
        w = rand (arity(j), prod (arity(pa))) .^ 4 + 0.02;
      endif
      cpt{j} = reshape (w ./ sum (w, 1), [arity(j), arity(pa), 1]);
    endfor
  unwind_protect_cleanup
    rand ("state", saved);
  end_unwind_protect
  names = arrayfun (@(j) sprintf ("X%d", j), 1:n, "UniformOutput", false);
  states = arrayfun (@(j) arrayfun (@(v) sprintf ("s%d", v), 1:arity(j), "UniformOutput", false),
                     1:n, "UniformOutput", false);
  net = struct ("names", {names}, "states", {states}, "dag", dag, "cpt", {cpt});
endfunction
