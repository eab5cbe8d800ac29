## net = local_network (n, maxParents, arity, window, seed)
## A random discrete Bayesian network whose parents are drawn among the `window` variables just
## before each one in a random order, as in the large networks built by hand, where a variable
## depends on a few near it: its elimination clusters stay small however large n is (a network
## with parents drawn from all earlier variables has clusters that grow with n). arity is a
## scalar or a [low high] range drawn per variable. Tables lean toward one value per column.
## The caller's random state is left as it was.
function net = local_network (n, maxParents, arity, window, seed)
  saved = rand ("state");
  restore = onCleanup (@() rand ("state", saved));
  rand ("state", seed);
  if (isscalar (arity))
    card = repmat (arity, 1, n);
  else
    card = arity(1) + floor (rand (1, n) * (arity(2) - arity(1) + 1));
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
    w = rand (card(j), prod (card(pa))) .^ 4 + 0.02;
    cpt{j} = reshape (w ./ sum (w, 1), [card(j), card(pa), 1]);
  endfor
  names = arrayfun (@(j) sprintf ("V%d", j), 1:n, "uniformoutput", false);
  states = arrayfun (@(j) arrayfun (@(v) sprintf ("s%d", v), 1:card(j), "uniformoutput", false),
                     1:n, "uniformoutput", false);
  net = struct ("names", {names}, "states", {states}, "dag", dag, "cpt", {cpt});
endfunction
