## fit_cpts (..., "missing", "em"): one iteration worked by hand on two nodes, the fit on records
## without gaps, expected counts against enumeration, the traced objective (log-likelihood plus
## the prior's sum) never falling, the cap on iterations, refusals.

%!shared dag, X
%! dag = logical ([0 1; 0 0]);
%! X = [1 1; 1 2; 2 2; 2 2; NaN 1; 1 NaN];

## Start (complete families, ess 1): P(A) = [3.5 2.5] / 6, P(B | A=1) = [.5 .5],
## P(B | A=2) = [.1 .9]. The gaps then weigh P(A | B=1) = [.875 .125] and P(B | A=1) = [.5 .5]:
## counts of A [3.875 2.125], of B under A=1 [2.375 1.5] and under A=2 [.125 2].
%!test
%! [net, trace] = fit_cpts (dag, X, "missing", "em", "iterations", 1);
%! assert (net.cpt{1}, [4.375; 2.625] / 7, 1e-15);
%! assert (net.cpt{2}, [0.6 1/7; 0.4 6/7], 1e-15);
%! start = [3.5 * 0.5, 3.5 * 0.5, 2.5 * 0.9, 2.5 * 0.9, 3.5 * 0.5 + 2.5 * 0.1, 3.5] / 6;
%! prior = (log (3.5 / 6) + log (2.5 / 6)) / 2 + (2 * log (0.5) + log (0.1) + log (0.9)) / 4;
%! assert (trace, sum (log (start)) + prior, 1e-13);
%!test
%! ## To convergence: the tables are a fixed point of one more iteration.
%! [net, trace] = fit_cpts (dag, X, "missing", "em", "tolerance", 0, "iterations", 200);
%! assert (all (diff (trace) >= -1e-12));
%! model = network.bn_model (net, "t");
%! out = network.bn_sweep (model, X, [], true);
%! nA = out.counts{1};
%! assert (net.cpt{1}, (nA + 0.5) / (sum (nA) + 1), 1e-9);

## Without gaps, EM stops after its second pass with the tables of the plain fit; names, states
## and the prior go through.
%!test
%! net0 = read_bif (fullfile (getenv ("DAGK_SOURCE_DIR"), "bench", "data", "asia.bif"));
%! data = sample_bn (net0, 500, 1);
%! args = {"names", net0.names, "states", net0.states, "ess", 3};
%! plain = fit_cpts (net0.dag, data, args{:});
%! [em, trace] = fit_cpts (net0.dag, data, "missing", "em", args{:});
%! assert (numel (trace), 2);
%! assert (trace(1), trace(2), 1e-9 * abs (trace(1)));
%! assert (em.names, plain.names);
%! assert (em.states, plain.states);
%! for i = 1:8
%!   assert (em.cpt{i}, plain.cpt{i}, 1e-14);
%! endfor
%! prior = sum (cellfun (@(t) 3 / numel (t) * sum (log (t(:))), plain.cpt));
%! assert (trace(2), log_likelihood (plain, data) + prior, 1e-9 * abs (trace(2)));

## The expected counts of every family against enumeration of each record's gaps.
%!test
%! net = random_network (6, 3, [2 3 2 2 3 2], 5, "zeros", 1/6);
%! for i = 1:6
%!   net.cpt{i} = (net.cpt{i} + 0.05) ./ sum (net.cpt{i} + 0.05, 1);
%! endfor
%! P = brute_joint (net);
%! Y = sample_bn (net, 80, 2);
%! rand ("state", 20);
%! Y(rand (size (Y)) < 0.3) = NaN;
%! Y(1:30, 3) = NaN;
%! out = network.bn_sweep (network.bn_model (net, "t"), Y, [], true);
%! card = size (P);
%! for i = 1:6
%!   fam = [i, find(net.dag(:, i))'];
%!   want = zeros ([card(fam), 1]);
%!   rest = setdiff (1:6, fam);
%!   for k = 1:rows (Y)
%!     M = P;
%!     for v = find (! isnan (Y(k, :)))
%!       hit = zeros ([ones(1, v - 1), card(v), 1]);
%!       hit(Y(k, v)) = 1;
%!       M = M .* hit;
%!     endfor
%!     M = sum (reshape (permute (M, [fam, rest]), prod (card(fam)), []), 2);
%!     want += reshape (M / sum (M), [card(fam), 1]);
%!   endfor
%!   assert (out.counts{i}, want, 1e-10);
%! endfor

## Gaps at random in records of a real network: the log-likelihood never falls, and the tables
## come near those fitted to the records before the gaps were made.
%!test
%! net0 = read_bif (fullfile (getenv ("DAGK_SOURCE_DIR"), "bench", "data", "child.bif"));
%! data = sample_bn (net0, 1000, 4);
%! ## Another stream than the records': gaps that follow the sampler's uniforms are not at random.
%! rand ("state", 40);
%! holes = data;
%! holes(rand (size (data)) < 0.2) = NaN;
%! arity = cellfun ("numel", net0.states);
%! [em, trace] = fit_cpts (net0.dag, holes, "missing", "em", "arity", arity);
%! assert (all (diff (trace) > -1e-9 * abs (trace(1))));
%! plain = fit_cpts (net0.dag, data, "arity", arity);
%! test = sample_bn (net0, 1000, 5);
%! assert (log_likelihood (em, test) / log_likelihood (plain, test), 1, 0.01);

## What EM raises, over random networks, records, gaps and priors: the trace never falls (the
## log-likelihood alone falls in runs like these), and an entry is the log-likelihood of the
## records plus sum ess / (r q) log cpt under the tables that iteration starts from, as
## log_likelihood tells it of the tables that one iteration fewer returns.
%!test
%! kRounding = 1e-12;
%! cases = [3 2 0.1 10; 4 3 1 25; 5 2 5 40; 6 3 20 60; 4 2 0.5 15; 5 3 2 70];   # n, arity, ess, N
%! for c = 1:rows (cases)
%!   for seed = 1:2
%!     [n, r, ess, N] = num2cell (cases(c, :)){:};
%!     net = random_network (n, 2, r, 10 * c + seed, "zeros", 1/6);
%!     for i = 1:n
%!       net.cpt{i} = (net.cpt{i} + 0.05) ./ sum (net.cpt{i} + 0.05, 1);
%!     endfor
%!     Y = sample_bn (net, N, seed);
%!     rand ("state", 100 * c + seed);
%!     Y(rand (size (Y)) < 0.2 + 0.1 * seed) = NaN;
%!     args = {"missing", "em", "arity", repmat(r, 1, n), "ess", ess, "tolerance", 0};
%!     [~, trace] = fit_cpts (net.dag, Y, args{:}, "iterations", 30);
%!     what = sprintf ("case %d, seed %d", c, seed);
%!     assert (all (diff (trace) >= -kRounding * abs (trace(2:end))), what);
%!     m = max (1, min (numel (trace) - 1, 1 + mod (seed * c, 5)));
%!     before = fit_cpts (net.dag, Y, args{:}, "iterations", m);
%!     prior = sum (cellfun (@(t) ess / numel (t) * sum (log (t(:))), before.cpt));
%!     want = log_likelihood (before, Y) + prior;
%!     assert (abs (trace(m + 1) - want) <= 1e-9 * abs (want), "%s: %.12g, not %.12g", what,
%!             trace(m + 1), want);
%!   endfor
%! endfor

## A large count of iterations costs only the iterations run, and the count is capped.
%!test
%! t = tic ();
%! [~, trace] = fit_cpts (dag, X, "missing", "em", "iterations", 10000, "tolerance", 0);
%! assert (numel (trace) < 10000 && toc (t) < 30);
%!error <fit_cpts: iterations must be a whole number from 1 to 10000, not 1000000000> fit_cpts (dag, X, "missing", "em", "iterations", 1e9)
%!error id=dagkernels:fit_cpts:option_value fit_cpts (dag, X, "missing", "drop")
%!error <fit_cpts: iterations must be a whole number from 1 to 10000, not 0> fit_cpts (dag, X, "missing", "em", "iterations", 0)
%!error <fit_cpts: tolerance must be a finite number of at least 0, not -1> fit_cpts (dag, X, "missing", "em", "tolerance", -1)
%!error id=dagkernels:fit_cpts:unknown_option fit_cpts (dag, X, "missing", "em", "restarts", 2)
%!error id=dagkernels:fit_cpts:data_range fit_cpts (dag, [1 1; 3 NaN], "missing", "em", "arity", [2 2])
%!error <NaN> fit_cpts (dag, [1 NaN; 1 2])
