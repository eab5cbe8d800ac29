## net = small_network (n, arity, maxParents, seed)
## A random network small enough to enumerate: parents drawn among all earlier variables, arity
## a scalar or per variable, and about one table entry in six set to zero (then renormalized),
## so that some evidence is impossible. The caller's random state is left as it was.
function net = small_network (n, arity, maxParents, seed)
  saved = rand ("state");
  restore = onCleanup (@() rand ("state", saved));
  rand ("state", seed);
  if (isscalar (arity))
    arity = repmat (arity, 1, n);
  endif
  order = randperm (n);
  dag = false (n);
  for k = 2:n
    m = min (k - 1, floor (rand () * (maxParents + 1)));
    dag(order(randperm (k - 1, m)), order(k)) = true;
  endfor
  cpt = cell (1, n);
  for j = 1:n
    pa = find (dag(:, j))';
    w = rand (arity(j), prod (arity(pa)));
    w(rand (size (w)) < 1 / 6) = 0;
    w(1, sum (w, 1) == 0) = 1;
    cpt{j} = reshape (w ./ sum (w, 1), [arity(j), arity(pa), 1]);
  endfor
  names = arrayfun (@(j) sprintf ("N%d", j), 1:n, "uniformoutput", false);
  states = arrayfun (@(j) arrayfun (@(v) sprintf ("v%d", v), 1:arity(j), "uniformoutput", false),
                     1:n, "uniformoutput", false);
  net = struct ("names", {names}, "states", {states}, "dag", dag, "cpt", {cpt});
endfunction
