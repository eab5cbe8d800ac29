## net = ges_network (name, data)
## The networks of the GES benchmarks (bench_ges, bench_ges_defaults): "asia", "sachs", "child",
## "insurance" read from the folder `data`; "random37" (arity 2-4, up to 3 parents), "random223"
## (binary, up to 3 parents), and the dense "random20x7", "random30x7", "random40x5" (up to 7, 7
## and 5 parents; binary, arity 2-3, arity 2-3) from tests/refs/random_network.m.
function net = ges_network (name, data)
  switch (name)
    case {"asia", "sachs", "child", "insurance"}
      net = read_bif (fullfile (data, [name ".bif"]));
    case "random37"
      saved = rand ("state");
      rand ("state", 3);
      ar = 2 + floor (rand (1, 37) * 3);
      rand ("state", saved);
      net = random_network (37, 3, ar, 5);
    case "random223"
      net = random_network (223, 3, 2, 7);
    case "random20x7"
      net = random_network (20, 7, 2, 11);
    case "random30x7"
      net = random_network (30, 7, {2, 3}, 12);
    case "random40x5"
      net = random_network (40, 5, {2, 3}, 13);
    otherwise
      error ("ges_network: unknown case \"%s\"", name);
  endswitch
endfunction
