## bench_boot (build, replicates)
## Benchmark of bootstrap strengths and cross-validation:
##   octave-cli --norc --eval "addpath ('bench/confidence'); bench_boot ('build')"
## with the plug-ins built in the folder `build`; the package functions come from inst/. A random
## network of 37 variables (arities 2 to 4, up to 4 parents; tests/refs/random_network.m), 10,000
## records from sample_bn: boot_strength's replicates of hill climbing (50 by default) searched
## side by side, on every core and on one thread, against learn_dag called once per replicate on
## the same resamples (the same graphs, checked); tabu search side by side; the averaged network against the true graph;
## then 10-fold cv_loglik.
function bench_boot (build, replicates)
  if (nargin < 1)
    build = "build";
  endif
  if (nargin < 2)
    replicates = 50;
  endif
  here = fileparts (mfilename ("fullpath"));
  top = fileparts (fileparts (here));
  build = make_absolute_filename (build);
  addpath (fullfile (build, "mex"));
  addpath (fullfile (top, "inst"));
  addpath (fullfile (top, "tests", "refs"));
  nRecords = 10000;
  n = 37;
  maxParents = 4;
  saved = rand ("state");
  rand ("state", 3);
  arity = 2 + floor (rand (1, n) * 3);
  rand ("state", saved);
  net = random_network (n, maxParents, arity, 5);
  data = sample_bn (net, nRecords, 1);
  args = {"max_parents", maxParents};
  printf ("bootstrap of hill climbing, %d variables, %d records, %d replicates; load average at start: %s\n",
          n, nRecords, replicates, strtrim (fileread ("/proc/loadavg")));

  tic;
  [strength, direction, info] = boot_strength (data, "replicates", replicates, "seed", 1,
                                               "verbose", false, args{:});
  sideBySide = toc;
  printf ("boot_strength, every core:        %6.2f s (%.3f s per replicate, %d families scored)\n",
          sideBySide, sideBySide / replicates, info.families);

  threads = getenv ("OMP_NUM_THREADS");
  unwind_protect
    setenv ("OMP_NUM_THREADS", "1");
    tic;
    [oneStrength, oneDirection] = boot_strength (data, "replicates", replicates, "seed", 1,
                                                 "verbose", false, args{:});
    oneThread = toc;
  unwind_protect_cleanup
    setenv ("OMP_NUM_THREADS", threads);
  end_unwind_protect
  if (! (isequal (oneStrength, strength) && isequal (oneDirection, direction)))
    error ("bench_boot: one thread gave other strengths than every core");
  endif
  printf ("boot_strength, one thread:        %6.2f s (the same strengths)\n", oneThread);

  tic;
  for r = 1:replicates
    index = confidence.boot_resample (nRecords, 1, r);
    g = learn_dag (data(index, :), "arity", max (data, [], 1), "verbose", false, args{:});
    if (! isequal (g, info.dags(:, :, r)))
      error ("bench_boot: replicate %d: learn_dag found another graph", r);
    endif
  endfor
  oneByOne = toc;
  printf ("learn_dag once per replicate:     %6.2f s (the same graphs); side by side %.1fx faster\n",
          oneByOne, oneByOne / sideBySide);

  tic;
  [~, ~, tabuInfo] = boot_strength (data, "replicates", replicates, "seed", 1, "verbose", false,
                                    "method", "tabu", args{:});
  printf ("boot_strength, tabu search:       %6.2f s (%d families scored)\n", toc,
          tabuInfo.families);

  [dag, t] = averaged_network (strength, direction);
  truth = net.dag;
  found = nnz (dag & truth);
  reversed = nnz (dag & truth');
  extra = nnz (dag & ! truth & ! truth');
  missing = nnz (truth & ! dag & ! dag');
  printf ("averaged network, threshold %.2f: %d edges, %d of %d true edges found (%d reversed), %d extra, %d missing\n",
          t, nnz (dag), found, nnz (truth), reversed, extra, missing);

  tic;
  res = cv_loglik (data, "folds", 10, "seed", 1, args{:});
  printf ("cv_loglik, 10 folds:              %6.2f s, %.4f per record\n", toc, res.loglik);
endfunction
