## bench_mcmc (build, cases, what)
## Edge posteriors by order MCMC from 10,000 sampled records (BDeu, ess 1; at most 3 parents for
## the standard networks, 4 for the random ones, whose nodes have up to 4),
## against the exact posteriors where they exist. Run from the repository root after building:
##   octave-cli --norc -q --eval "addpath ('bench/confidence'); bench_mcmc ('build', 'insurance25', 'mcmc')"
## cases: a cell of names, or one name, among "child" (20 variables), "insurance25" (the first 25
## columns of insurance), "insurance" (all 27), "random37" (a random network of 37 variables with up to 4 parents) and
## "random223" (223 variables, up to 4 parents); default {"child", "random37"}, the runner's.
## what: "both" (default: the sampler, then the exact path where n <= 25), "mcmc" or "exact".
## Each sampler run prints its largest boundary share (the posterior mass a node keeps on parents
## outside its candidates) and the skeleton AUROC of its posteriors (P(i -> j) + P(j -> i) per
## pair, against the true graph's adjacencies) beside that of the pairs' mutual information.
## The exact answer is kept in <build>/bench-results/ and read back by a later "mcmc" run, so
## that each path can run alone under /usr/bin/time -v for its own peak memory.
function bench_mcmc (build, cases, what)
  if (nargin < 1) build = "build"; endif
  if (nargin < 2) cases = {"child", "random37"}; endif
  if (nargin < 3) what = "both"; endif
  if (ischar (cases)) cases = {cases}; endif
  [root, build] = mcmc_paths (build);
  kRecords = 10000;
  store = fullfile (build, "bench-results");
  if (! exist (store, "dir")) mkdir (store); endif
  for k = 1:numel (cases)
    name = cases{k};
    switch (name)
      case "child"
        net = read_bif (fullfile (root, "bench", "data", "child.bif"));
        data = sample_bn (net, kRecords, 1);
      case "insurance25"
        net = read_bif (fullfile (root, "bench", "data", "insurance.bif"));
        data = sample_bn (net, kRecords, 1);
        data = data(:, 1:25);
      case "insurance"
        net = read_bif (fullfile (root, "bench", "data", "insurance.bif"));
        data = sample_bn (net, kRecords, 1);
      case "random37"
        net = random_network (37, 4, 2 + mod (0:36, 2), 37);
        data = sample_bn (net, kRecords, 1);
      case "random223"
        net = random_network (223, 4, 2 + mod (0:222, 2), 223);
        data = sample_bn (net, kRecords, 1);
      otherwise
        error ("bench_mcmc: no case \"%s\"", name);
    endswitch
    n = columns (data);
    maxParents = 3 + strncmp (name, "random", 6);
    [~, load1] = system ("cut -d' ' -f1 /proc/loadavg");
    printf ("%s: %d variables, %d records, at most %d parents, %d threads, load %s", name, n,
            kRecords, maxParents, nproc (), load1);
    exactFile = fullfile (store, sprintf ("mcmc-exact-%s.mat", name));
    if (any (strcmp (what, {"exact", "both"})) && n <= 25)
      clock = tic ();
      exact = edge_posteriors (data, "method", "exact", "max_parents", maxParents,
                               "verbose", false);
      printf ("  exact: %.2f s\n", toc (clock));
      records = data_key (data);
      save ("-binary", exactFile, "exact", "records");
    endif
    if (any (strcmp (what, {"mcmc", "both"})))
      clock = tic ();
      [post, info] = edge_posteriors (data, "method", "mcmc", "max_parents", maxParents,
                                       "verbose", false);
      wall = toc (clock);
      t = info.time;
      printf ("  mcmc: %.2f s (candidates %.2f, scores %.2f, tables %.2f, chains %.2f); %d chains x %d iterations, acceptance %.2f, largest rhat %.3f, %d rounds, at most %d candidates\n",
              wall, t.candidates, t.scores, t.tables, t.chains, info.chains, info.iterations,
              mean (info.acceptance), max ([info.rhat(:); NaN]), info.rounds,
              max (sum (info.candidates, 1)));
      truth = net.dag(1:n, 1:n);
      printf ("  true edges outside the candidates: %d of %d (adjacent pairs outside them both ways: %d); edges above 0.5: %d\n",
              nnz (truth & ! info.candidates), nnz (truth),
              nnz (triu ((truth | truth') & ! (info.candidates | info.candidates'))), nnz (post > 0.5));
      if (isfield (info, "boundary"))
        printf ("  largest boundary share %.4f (nodes above 0.05: %d), order-score rhat %.3f\n",
                max (info.boundary), nnz (info.boundary > 0.05), info.score_rhat);
      endif
      printf ("  skeleton AUROC: posteriors %.4f, mutual information %.4f\n",
              skeleton_auroc (post + post', truth), skeleton_auroc (pair_information (data), truth));
      ## Beyond the exact sizes, a second run from another seed shows how far two runs differ.
      if (n > 25 && n <= 50)
        again = edge_posteriors (data, "method", "mcmc", "max_parents", maxParents, "seed", 2,
                                 "verbose", false);
        d = abs (post - again);
        printf ("  |seed 1 - seed 2|: largest %.4f, mean %.5f\n", max (d(:)), mean (d(:)));
      endif
      if (exist (exactFile, "file"))
        saved = load (exactFile);
        if (! isfield (saved, "records") || ! isequal (saved.records, data_key (data)))
          printf ("  (the exact answer kept is of other records: run \"exact\" again)\n");
          continue;
        endif
        exact = saved.exact;
        d = abs (post - exact);
        [worst, at] = max (d(:));
        [i, j] = ind2sub ([n, n], at);
        printf ("  |mcmc - exact|: largest %.4f (edge %d -> %d: %.4f vs %.4f), mean %.5f\n",
                worst, i, j, post(i, j), exact(i, j), mean (d(:)));
      endif
    endif
  endfor
endfunction

## The area under the ROC curve of a symmetric score of the node pairs against the true graph's
## adjacencies (ties counted half).
function a = skeleton_auroc (score, truth)
  upper = triu (true (rows (truth)), 1);
  x = score(upper);
  y = (truth | truth')(upper);
  r = tiedrank_of (x);
  pos = nnz (y);
  neg = numel (y) - pos;
  a = (sum (r(y)) - pos * (pos + 1) / 2) / (pos * neg);
endfunction

function r = tiedrank_of (x)
  [xs, by] = sort (x(:));
  r = zeros (numel (x), 1);
  k = 1;
  while (k <= numel (xs))
    e = k;
    while (e < numel (xs) && xs(e + 1) == xs(k))
      e++;
    endwhile
    r(by(k:e)) = (k + e) / 2;
    k = e + 1;
  endwhile
endfunction

## The mutual information of every pair of columns, from their joint counts.
function mi = pair_information (data)
  [N, n] = size (data);
  arity = max (data, [], 1);
  mi = zeros (n);
  for i = 1:n
    for j = i + 1:n
      joint = accumarray ([double(data(:, i)), double(data(:, j))], 1, [arity(i), arity(j)]) / N;
      outer = sum (joint, 2) * sum (joint, 1);
      nz = joint > 0;
      mi(i, j) = sum (joint(nz) .* log (joint(nz) ./ outer(nz)));
      mi(j, i) = mi(i, j);
    endfor
  endfor
endfunction

## A key of the records, so that an exact answer kept from other records (another sampler of
## records, another seed) is not compared with this run.
function key = data_key (data)
  key = [size(data), sum(data(:) .* mod((1:numel (data))', 9973))];
endfunction
