## [data, net] = search_records (root, name, records)
## The record set `name` of the exact search's benchmarks (bench_search, search_families): "child"
## or "insurance" sampled from bench/data; "randomN" a random network of N variables of arity 2 to 4
## with at most 3 parents each (tests/refs/random_network.m, seed N); "alarm37" and "hailfinder56"
## are random37 and random56; "localN" like "randomN" with each variable's parents among the 8 just
## before it in the network's order; "sparseN" like "randomN" with 0 to 2 parents a variable (about
## one on average, as in the networks built by hand) and arities 2 to 5. `records` records of seed
## 1; root: the repository.
function [data, net] = search_records (root, name, records)
  name = strrep (strrep (name, "alarm", "random"), "hailfinder", "random");
  if (any (strcmp (name, {"child", "insurance"})))
    net = read_bif (fullfile (root, "bench", "data", [name ".bif"]));
  elseif (strncmp (name, "local", 5))
    n = str2double (strrep (name, "local", ""));
    net = random_network (n, 3, 2 + mod (0:n - 1, 3), n, "window", 8);
  elseif (strncmp (name, "sparse", 6))
    n = str2double (strrep (name, "sparse", ""));
    net = random_network (n, 2, 2 + mod (0:n - 1, 4), n);
  else
    n = str2double (strrep (name, "random", ""));
    net = random_network (n, 3, 2 + mod (0:n - 1, 3), n);
  endif
  data = sample_bn (net, records, 1);
endfunction
