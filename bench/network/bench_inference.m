## bench_inference (build)
## Exact inference on networks: the time of one query_bn on networks of 37 and 223 variables, the
## answers against enumeration of every joint state (asia, sachs and random networks of up to
## about 2e5 states), the likelihood of records with gaps, and EM on the child network with 20%
## of the values missing at random against the fit on the complete records.
function bench_inference (build)
  here = fileparts (mfilename ("fullpath"));
  top = fullfile (here, "..", "..");
  addpath (fullfile (build, "mex"), fullfile (top, "inst"), fullfile (top, "tests", "refs"));
  data = fullfile (top, "bench", "data");

  ## Networks whose parents lie near each other, as in networks built by hand: 37 variables of
  ## 2-4 states, 223 binary ones (about 1.5 parents each, as the largest standard networks).
  nets = {random_network(37, 3, {2, 4}, 1, "window", 8), "37 variables, 2-4 states";
          random_network(223, 3, 2, 2, "window", 12), "223 binary variables";
          read_bif(fullfile (data, "child.bif")), "child (20 variables)";
          read_bif(fullfile (data, "insurance.bif")), "insurance (27 variables)"};
  for k = 1:rows (nets)
    time_queries (nets{k, 1}, nets{k, 2});
  endfor

  ## Against enumeration: every query's largest difference.
  small = {read_bif(fullfile (data, "asia.bif")), "asia";
           read_bif(fullfile (data, "sachs.bif")), "sachs (177147 states)";
           random_network(17, 3, 2, 5), "random, 17 binary (131072 states)";
           random_network(11, 3, 3, 6), "random, 11 ternary (177147 states)";
           random_network(9, 4, [4 2 3 4 2 3 4 2 3], 7), "random, 9 of 2-4 states (13824 states)"};
  for k = 1:rows (small)
    against_enumeration (small{k, 1}, small{k, 2});
  endfor

  em_on_child (read_bif (fullfile (data, "child.bif")));
endfunction

function time_queries (net, label)
  n = numel (net.names);
  trials = 200;
  ## Evidence drawn from the network itself (5 nodes of a sampled record), so it is possible.
  records = sample_bn (net, trials, 1);
  saved = rand ("state");
  rand ("state", 2);
  t = zeros (1, trials);
  for k = 1:trials
    nodes = randperm (n, 6);
    ev = [net.names(nodes(2:6)); num2cell(records(k, nodes(2:6)))];
    tic;
    query_bn (net, nodes(1), ev(:)');
    t(k) = toc;
  endfor
  prior = zeros (1, 50);
  for k = 1:50
    v = randi (n);
    tic;
    query_bn (net, v);
    prior(k) = toc;
  endfor
  rand ("state", saved);
  printf ("query_bn, %s: one target, 5 observed: median %.2f ms, 90%% %.2f ms, max %.2f ms; prior marginal median %.2f ms\n",
          label, 1000 * median (t), 1000 * quantile (t, 0.9), 1000 * max (t), 1000 * median (prior));
endfunction

function against_enumeration (net, label)
  P = brute_joint (net);
  n = numel (net.names);
  card = cellfun ("numel", net.states);
  saved = rand ("state");
  rand ("state", 3);
  worst = 0;
  worstLog = 0;
  asked = 0;
  for k = 1:100
    nodes = randperm (n);
    nt = 1 + (rand () < 0.3);
    x = NaN (1, n);
    seen = nodes(nt+1:nt+randi ([0 min(4, n - nt)]));
    x(seen) = ceil (rand (size (seen)) .* card(seen));
    [want, pe] = brute_posterior (P, nodes(1:nt), x);
    if (pe == 0)
      continue;
    endif
    ev = [num2cell(seen); num2cell(x(seen))];
    [p, lp] = query_bn (net, num2cell (nodes(1:nt)), ev(:)');
    worst = max (worst, max (abs (p(:) - want(:))));
    worstLog = max (worstLog, abs (lp - log (pe)));
    asked += 1;
  endfor
  ## Records with gaps: log_likelihood against the enumerated probability of each.
  X = sample_bn (net, 200, 4);
  X(rand (size (X)) < 0.3) = NaN;
  [~, per] = log_likelihood (net, X);
  llWorst = 0;
  for k = 1:rows (X)
    [~, pe] = brute_posterior (P, [], X(k, :));
    llWorst = max (llWorst, abs (per(k) - log (pe)));
  endfor
  rand ("state", saved);
  printf ("every joint state summed, %s: %d queries, largest difference %.2g (log P(e) %.2g); 200 records with gaps, log-likelihood %.2g\n",
          label, asked, worst, worstLog, llWorst);
endfunction

function em_on_child (net)
  train = sample_bn (net, 5000, 11);
  test = sample_bn (net, 5000, 12);
  saved = rand ("state");
  rand ("state", 13);
  holes = train;
  holes(rand (size (train)) < 0.2) = NaN;
  rand ("state", saved);
  tic;
  named = {"names", net.names, "states", net.states};
  [em, trace] = fit_cpts (net.dag, holes, "missing", "em", named{:});
  tEm = toc;
  whole = fit_cpts (net.dag, train, named{:});
  llEm = log_likelihood (em, test) / rows (test);
  llWhole = log_likelihood (whole, test) / rows (test);
  llTrue = log_likelihood (net, test) / rows (test);
  printf ("EM, child, 5000 records with 20%% of the values missing at random: %.2f s, %d EM steps\n",
          tEm, numel (trace));
  printf ("EM, child: held-out log-likelihood per record %.4f, fit on the complete records %.4f (%.2f%% apart), true network %.4f\n",
          llEm, llWhole, 100 * abs (llEm - llWhole) / abs (llWhole), llTrue);
  tic;
  [~, per] = log_likelihood (em, holes);
  printf ("log_likelihood, child, 5000 records with gaps: %.3f s\n", toc);
  tic;
  predict_bn (em, holes, "Disease");
  printf ("predict_bn, child, 5000 records with gaps: %.3f s\n", toc);
endfunction
