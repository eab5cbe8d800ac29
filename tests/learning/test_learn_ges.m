## Greedy equivalence search: the operators' validity conditions against every DAG of a class
## (the hand cases are in dagk.ges_valid and dagk.ges_apply), the search against exhaustive
## search over classes, column-order invariance, the options and the refusals.

%!function net = small_network (n, seed)
%!  net = random_network (n, 2, 2 + mod (0:n - 1, 2), seed);
%!endfunction

%!test
%! ## Every valid operator's class is one that a single edge change of some DAG of the class
%! ## reaches, and each such class is reached (insert, delete; turns: a reversal).
%! n = 4;
%! codes = all_dags (n);
%! dags = cell (numel (codes), 1);
%! keys = cell (numel (codes), 1);
%! for k = 1:numel (codes)
%!   dags{k} = reshape (bitget (codes(k), 1:n * n), n, n)' == 1;
%!   C = cpdag (dags{k});
%!   keys{k} = char (C(:)' + "0");
%! endfor
%! weights = 2 .^ (0:n * n - 1);
%! [ukeys, ~, cls] = unique (keys);
%! for c = 1:numel (ukeys)
%!   members = find (cls == c)';
%!   C = cpdag (dags{members(1)});
%!   U = C & C';
%!   for kind = {"insert", "delete", "turn"}
%!     want = {};
%!     for k = members
%!       G = dags{k};
%!       [a, b] = find (! eye (n));
%!       for e = 1:numel (a)
%!         H = G;
%!         switch (kind{1})
%!           case "insert"
%!             if (G(a(e), b(e)) || G(b(e), a(e)))
%!               continue;
%!             endif
%!             H(a(e), b(e)) = true;
%!           case "delete"
%!             if (! G(a(e), b(e)))
%!               continue;
%!             endif
%!             H(a(e), b(e)) = false;
%!           case "turn"
%!             if (! G(a(e), b(e)))
%!               continue;
%!             endif
%!             H(a(e), b(e)) = false;
%!             H(b(e), a(e)) = true;
%!         endswitch
%!         ## A DAG when its code is among all DAGs' codes; its class then known by that.
%!         [isDag, at] = ismember (weights * reshape (H', [], 1), codes);
%!         if (isDag && ! strcmp (keys{at}, keys{members(1)}))
%!           want{end+1} = keys{at};
%!         endif
%!       endfor
%!     endfor
%!     got = {};
%!     for x = 1:n
%!       for y = [1:x-1, x+1:n]
%!         nb = find (U(y, :));
%!         width = n;
%!         if (strcmp (kind{1}, "turn"))
%!           nb = [nb, n + find(U(x, :))];
%!           width = 2 * n;
%!         endif
%!         for s = 0:2 ^ numel (nb) - 1
%!           S = false (1, width);
%!           if (! isempty (nb))
%!             S(nb(logical (bitget (s, 1:numel (nb))))) = true;
%!           endif
%!           if (dagk.ges_valid (kind{1}, C, x, y, S))
%!             K = dagk.ges_apply (kind{1}, C, x, y, S);
%!             if (! isempty (K) && ! isequal (K, C))
%!               got{end+1} = char (K(:)' + "0");
%!             endif
%!             assert (! isempty (K) || strcmp (kind{1}, "turn"));
%!           endif
%!         endfor
%!       endfor
%!     endfor
%!     assert (isequal (unique (got), unique (want)), sprintf ("%s from class %d", kind{1}, c));
%!   endfor
%! endfor

%!test
%! ## Large samples of small networks: the class found is the best of all classes, by an
%! ## exhaustive search over every DAG of five nodes.
%! n = 5;
%! codes = all_dags (n);
%! ## Row k is DAG k's matrix column by column: bit (a-1)*n + (b-1) of its code is a -> b.
%! bits = mod (floor (codes(:) ./ 2 .^ (0:n * n - 1)), 2) == 1;
%! bits = bits(:, reshape (reshape (1:n * n, n, n)', 1, []));
%! ## One seed in the sanitizer build, whose interpreter runs about fifty times slower.
%! seeds = 1:4;
%! if (! isempty (getenv ("DAGK_SANITIZE")))
%!   seeds = 1;
%! endif
%! for seed = seeds
%!   net = small_network (n, seed);
%!   data = sample_bn (net, 20000, seed);
%!   arity = cellfun (@numel, net.states);
%!   ## Every family's score, then every DAG's as the sum of its nodes' families.
%!   table = zeros (n, 2 ^ n);
%!   for j = 1:n
%!     masks = (0:2 ^ n - 1)';
%!     masks = masks(! bitget (masks, j));
%!     P = zeros (numel (masks), n);
%!     for b = 1:n
%!       P(:, b) = b * bitget (masks, b);
%!     endfor
%!     table(j, masks + 1) = familyScores (data, arity, repmat (j, numel (masks), 1), P, "bdeu", 1)';
%!   endfor
%!   total = zeros (numel (codes), 1);
%!   for j = 1:n
%!     parentBits = bits(:, (j - 1) * n + (1:n));
%!     total += table(j, parentBits * (2 .^ (0:n - 1))' + 1)';
%!   endfor
%!   [top, at] = max (total);
%!   best = cpdag (reshape (bits(at, :), n, n));
%!   [C, info] = learn_ges (data, "arity", arity, "max_parents", Inf);
%!   assert (info.score, top, 1e-9 * abs (top));
%!   assert (isequal (C, best), sprintf ("seed %d", seed));
%! endfor

%!test
%! ## A permutation of the columns gives the same class permuted, with lists permuted alike.
%! seeds = 1:3;
%! if (! isempty (getenv ("DAGK_SANITIZE")))
%!   seeds = 1;
%! endif
%! for seed = seeds
%!   net = random_network (14, 3, 2 + mod (0:13, 3), seed);
%!   data = sample_bn (net, 3000, seed);
%!   arity = cellfun (@numel, net.states);
%!   black = false (14);
%!   black(1, 2) = true;
%!   black(5, 9) = black(9, 5) = true;
%!   [C, info] = learn_ges (data, "arity", arity, "blacklist", black);
%!   rand ("state", seed);
%!   p = randperm (14);
%!   [Cp, infop] = learn_ges (data(:, p), "arity", arity(p), "blacklist", black(p, p));
%!   assert (Cp, C(p, p));
%!   assert (infop.score, info.score, 1e-9 * abs (info.score));
%!   assert (! C(5, 9) && ! C(9, 5));
%!   assert (! info.dag(1, 2));
%!   ## The score followed move by move is the class's score.
%!   assert (info.move_list(end, 4), info.score, 1e-8 * abs (info.score));
%!   assert (cpdag (info.dag), C);
%! endfor

%!test
%! ## learn_dag's "ges" method: a DAG of the class, with the whitelist's edges as required.
%! net = small_network (6, 9);
%! data = sample_bn (net, 2000, 9);
%! white = false (6);
%! white(6, 1) = true;
%! [dag, info] = learn_dag (data, "method", "ges", "whitelist", white, "verbose", false);
%! assert (dag(6, 1));
%! assert (cpdag (dag), info.cpdag);
%! assert (info.score, score_dag (dag, data), 1e-9 * abs (info.score));
%! [C, gi] = learn_ges (data, "whitelist", white);
%! assert (C, info.cpdag);
%! assert (C(6, 1));
%! ## No tabu phase: the plain forward, backward and turning phases.
%! [C0, i0] = learn_ges (data, "tabu_steps", 0);
%! [C1, i1] = learn_ges (data);
%! assert (i0.moves.tabu, 0);
%! assert (i0.score <= i1.score + 1e-9 * abs (i1.score));

%!test
%! ## One variable, and records whose columns are exactly independent (every combination of
%! ## values equally often): the empty class.
%! assert (learn_ges ([1; 2; 1]), false);
%! assert (learn_ges (repmat (dec2bin (0:15) - "0" + 1, 5, 1)), false (4));

%!test
%! ## Refusals, with the caller's name and identifiers where the options carry them.
%! assert_refused (@() learn_ges ([1 2; 2 1], "start", false (2)), "option \"start\" does not exist", "part");
%! assert_refused (@() learn_ges ([1 2; 2 1], "method", "tabu"), "option \"method\" does not exist", "part");
%! assert_refused (@() learn_ges ([1 0; 2 1]), "learn_ges: data(1,2) is 0; codes start at 1", "part");
%! assert_refused (@() learn_ges ([1 2; 2 1], "whitelist", logical ([0 1; 1 0])), "learn_ges: the whitelist has a cycle: 1 -> 2 -> 1");
%! assert_refused (@() learn_ges ([1 2; 2 1], "whitelist", logical ([0 1; 0 0]), "blacklist", logical ([0 1; 0 0])), "learn_ges: the edge 1 -> 2 is both required (whitelist) and forbidden (blacklist)");
%! assert_refused (@() learn_ges ([1 2; 2 1], "max_parents", -1), "learn_ges: max_parents must be a whole number of at least 0, or Inf, not -1");
%! assert_refused (@() learn_ges ([1 2; 2 1], "score"), "learn_ges: options come in name, value pairs; 1 arguments follow the fixed ones");
%! assert_refused (@() learn_dag ([1 2; 2 1], "method", "greedy"), "learn_dag: method must be \"hill-climb\", \"tabu\", \"exact\", \"ges\" or \"hybrid\", not \"greedy\"");
%! assert_refused (@() learn_dag ([1 2; 2 1], "method", "ges", "start", false (2)),
%!                 ["learn_dag: option \"start\" is not used by the \"ges\" method; its options are: ", ...
%!                  "arity, method, score, ess, max_parents, blacklist, whitelist, candidates, ", ...
%!                  "verbose, parallel, tabu_length, tabu_steps"]);
%! assert_refused (@() learn_dag ([1 2; 2 1], "method", "ges", "restarts", 2),
%!                 "learn_dag: option \"restarts\" is not used by the \"ges\" method", "part");

%!test
%! ## A node of five parents (a noisy majority of five coins): found with the defaults, which set
%! ## no parent limit; a given limit still bounds every family of the DAG returned, for
%! ## learn_ges and for learn_dag's "ges" method.
%! rand ("seed", 5);
%! N = 5000;
%! A = rand (N, 5) < 0.5;
%! y = 1 + (rand (N, 1) < 0.1 + 0.8 * (sum (A, 2) >= 3));
%! data = [1 + A, y];
%! truth = false (6);
%! truth(1:5, 6) = true;
%! [C, info] = learn_ges (data);
%! assert (C, truth);
%! [dag, dinfo] = learn_dag (data, "method", "ges");
%! assert (dag, truth);
%! for maxp = 0:3
%!   [C, info] = learn_ges (data, "max_parents", maxp);
%!   assert (all (sum (info.dag, 1) <= maxp), sprintf ("max_parents %d", maxp));
%!   assert (cpdag (info.dag), C);
%!   [dag, dinfo] = learn_dag (data, "method", "ges", "max_parents", maxp);
%!   assert (all (sum (dag, 1) <= maxp), sprintf ("learn_dag, max_parents %d", maxp));
%! endfor

%!test
%! ## Columns that tie exactly: a relabelled copy of a column (its values renamed) scores as the
%! ## column does, so which one a child takes as parent is a tie. Ties go by the columns' data
%! ## keys, not their numbers: every column order gives the same class (and for learn_dag's
%! ## "ges" and "exact" methods the same DAG). A copy equal value for value can only be told
%! ## apart by its number: the class is the same up to the exchange of the two copies.
%! rand ("seed", 11);
%! N = 2000;
%! x = 1 + floor (3 * rand (N, 1));
%! y = x;
%! flip = rand (N, 1) < 0.2;
%! y(flip) = 1 + floor (3 * rand (nnz (flip), 1));
%! z = 1 + (rand (N, 1) < 0.15 + 0.7 * (y == 2));
%! w = 1 + (rand (N, 1) < 0.5);
%! relabel = [3 1 2];
%! ## Under the sanitizers, whose allocator slows Octave's own work many times, two orders.
%! orders = 5;
%! if (! isempty (getenv ("DAGK_SANITIZE")))
%!   orders = 2;
%! endif
%! for copy = {relabel(x)', x}
%!   data = [x, y, z, copy{1}, w];
%!   [C, info] = learn_ges (data);
%!   G = learn_dag (data, "method", "exact", "max_parents", 2);
%!   swap = [1 2 3 4 5; 4 2 3 1 5];
%!   for seed = 1:orders
%!     rand ("state", seed);
%!     p = randperm (5);
%!     back(p) = 1:5;
%!     [Cp, infop] = learn_ges (data(:, p));
%!     Cp = Cp(back, back);
%!     dp = infop.dag(back, back);
%!     Gp = learn_dag (data(:, p), "method", "exact", "max_parents", 2)(back, back);
%!     if (isequal (copy{1}, x))
%!       ## The two copies may exchange their places.
%!       same = @(A, B) isequal (A, B) || isequal (A(swap(2, :), swap(2, :)), B);
%!     else
%!       same = @isequal;
%!     endif
%!     assert (same (Cp, C), sprintf ("order %s: class", mat2str (p)));
%!     assert (same (dp, info.dag), sprintf ("order %s: DAG", mat2str (p)));
%!     assert (same (Gp, G), sprintf ("order %s: exact DAG", mat2str (p)));
%!   endfor
%! endfor

%!test
%! ## The lists hold always: on random networks of 4 to 8 variables with about 15% of the
%! ## directions blacklisted and, every other case, one edge whitelisted, the DAG returned has no
%! ## blacklisted edge and every whitelisted one, it is a DAG of the class returned, and its
%! ## score is the score reported.
%! cases = 60;
%! if (! isempty (getenv ("DAGK_SANITIZE")))
%!   cases = 6;
%! endif
%! for seed = 1:cases
%!   n = 4 + mod (seed, 5);
%!   net = random_network (n, 3, 2 + mod (0:n - 1, 2), seed);
%!   data = sample_bn (net, 400, seed);
%!   saved = rand ("state");
%!   rand ("state", seed);
%!   black = rand (n) < 0.15 & ! eye (n);
%!   white = false (n);
%!   [i, j] = find (! black & ! black' & ! eye (n));
%!   if (mod (seed, 2) == 0 && ! isempty (i))
%!     k = 1 + floor (rand () * numel (i));
%!     white(i(k), j(k)) = true;
%!   endif
%!   rand ("state", saved);
%!   [dag, info] = learn_dag (data, "method", "ges", "blacklist", black, "whitelist", white);
%!   what = sprintf ("seed %d", seed);
%!   assert (! any ((dag & black)(:)), [what ": a blacklisted edge"]);
%!   assert (all (dag(white)), [what ": a whitelisted edge missing or reversed"]);
%!   assert (isequal (cpdag (dag), info.cpdag), [what ": the DAG is of another class"]);
%!   assert (info.score, score_dag (dag, data), 1e-9 * abs (info.score));
%!   [C, gi] = learn_ges (data, "blacklist", black, "whitelist", white);
%!   assert (isequal (C, info.cpdag) && isequal (gi.dag, dag), what);
%! endfor

%!test
%! ## K2 is not score-equivalent: measured on one DAG of a class the same moves could cycle for
%! ## ever. On 30 small random record sets every search ends, after a few moves, and the score
%! ## followed move by move is the one of the DAG returned.
%! sets = 30;
%! if (! isempty (getenv ("DAGK_SANITIZE")))
%!   sets = 6;
%! endif
%! for seed = 1:sets
%!   rand ("seed", seed);
%!   data = 1 + floor (rand (40, 3) .* [2 3 2]);
%!   [C, info] = learn_ges (data, "score", "k2", "arity", [2 3 2]);
%!   assert (rows (info.move_list) < 50, sprintf ("seed %d", seed));
%!   assert (info.score, score_dag (info.dag, data, "score", "k2", "arity", [2 3 2]),
%!           1e-9 * abs (info.score));
%!   if (rows (info.move_list) > 0)
%!     assert (info.move_list(end, 4), info.score, 1e-9 * abs (info.score));
%!   endif
%! endfor

## Without a parent limit by default, a whitelist may give a node more than three parents.
%!test
%! rand ("state", 1);
%! x = 1 + (rand (500, 5) < 0.5);
%! W = false (5);
%! W(1:4, 5) = true;
%! assert (learn_ges (x, "whitelist", W)(:, 5)', [true true true true false]);
%! assert (learn_dag (x, "method", "ges", "whitelist", W)(:, 5)', [true true true true false]);
%! assert_refused (@() learn_ges (x, "whitelist", W, "max_parents", 3),
%!                 "learn_ges: the whitelist gives node 5 4 parents; max_parents is 3");
