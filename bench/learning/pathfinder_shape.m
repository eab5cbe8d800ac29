## net = pathfinder_shape (seed)
## A random discrete network of the shape of the pathfinder network: 109 variables, node 1 of 63
## values a parent of about 70% of the others, eight nodes of 8-19 values, the rest of 2-7 (most
## of 2-3), each node with up to 3 more parents among the nodes before it as long as its table
## stays within 50,000 entries; the tables lean clearly toward one value per column, as
## tests/refs/random_network.m makes them. In the form read_bif returns. The caller's random
## number state is left as it was.
function net = pathfinder_shape (seed)
  n = 109;
  saved = rand ("state");
  unwind_protect
    rand ("state", seed);
    ar = 2 + floor (rand (1, n) .^ 2 * 6);
    ar(1 + randperm (n - 1, 8)) = 8 + floor (rand (1, 8) * 12);
    ar(1) = 63;
    dag = false (n);
    for j = 2:n
      dag(1, j) = rand () < 0.7;
      earlier = 2:j-1;
      for c = earlier(randperm (j - 2, min (floor (rand () * 4), j - 2)))
        if (prod (ar(dag(:, j))) * ar(c) * ar(j) <= 5e4)
          dag(c, j) = true;
        endif
      endfor
    endfor
    cpt = cell (1, n);
    for j = 1:n
      pa = find (dag(:, j))';
      w = rand (ar(j), prod (ar(pa))) .^ 4 + 0.02;
      cpt{j} = reshape (w ./ sum (w, 1), [ar(j), ar(pa), 1]);
    endfor
  unwind_protect_cleanup
    rand ("state", saved);
  end_unwind_protect
  names = arrayfun (@(j) sprintf ("X%d", j), 1:n, "UniformOutput", false);
  states = arrayfun (@(j) arrayfun (@(v) sprintf ("s%d", v), 1:ar(j), "UniformOutput", false),
                     1:n, "UniformOutput", false);
  net = struct ("names", {names}, "states", {states}, "dag", dag, "cpt", {cpt});
endfunction
