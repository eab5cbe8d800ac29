## check_candidates (build, name, seeds)
## How well the sampler's default candidates keep the true parents, over records drawn with
## several seeds: per seed the true parents left outside the final candidates (and, where the
## exact answer exists, those of them whose exact posterior is above 0.9), the pilot rounds, the
## largest |mcmc - exact| and the time. Beyond 20 variables, where the exact answer is too
## large, a second run with the missing true parents added to the candidates shows their weight. Run from the repository root after building:
##   octave-cli --norc -q --eval "addpath ('bench/confidence'); check_candidates ('build', 'child', 1:10)"
## name: "child" (20 variables), "insurance" (27), "random20" (a random network of 20 variables
## with up to 3 parents, a new network per seed) or "random37" (37 variables, up to 4 parents).
function check_candidates (build, name, seeds)
  if (nargin < 1) build = "build"; endif
  if (nargin < 2) name = "child"; endif
  if (nargin < 3) seeds = 1:10; endif
  [root, build] = mcmc_paths (build);
  kRecords = 10000;
  [~, load1] = system ("cut -d' ' -f1 /proc/loadavg");
  printf ("%s, %d records per seed, load %s", name, kRecords, load1);
  totalMissing = 0;
  totalStrong = 0;
  worstAll = 0;
  for seed = seeds
    maxParents = 3;
    switch (name)
      case "child"
        net = read_bif (fullfile (root, "bench", "data", "child.bif"));
      case "insurance"
        net = read_bif (fullfile (root, "bench", "data", "insurance.bif"));
      case "random20"
        net = random_network (20, 3, 2 + mod (0:19, 2), 100 + seed);
      case "random37"
        net = random_network (37, 4, 2 + mod (0:36, 2), 200 + seed);
        maxParents = 4;
      otherwise
        error ("check_candidates: no case \"%s\"", name);
    endswitch
    data = sample_bn (net, kRecords, seed);
    n = columns (data);
    clock = tic ();
    [post, info] = edge_posteriors (data, "method", "mcmc", "max_parents", maxParents,
                                     "verbose", false);
    wall = toc (clock);
    missing = net.dag & ! info.candidates;
    line = sprintf ("  seed %2d: %.2f s, %d rounds, at most %d candidates, true parents missing %d",
                    seed, wall, info.rounds, max (sum (info.candidates, 1)), nnz (missing));
    if (n <= 20)
      exact = edge_posteriors (data, "method", "exact", "max_parents", maxParents,
                               "verbose", false);
      strong = nnz (missing & exact > 0.9);
      worst = max (abs (post(:) - exact(:)));
      line = [line, sprintf(" (%d with exact > 0.9), largest |mcmc - exact| %.4f", strong, worst)];
      totalStrong += strong;
      worstAll = max (worstAll, worst);
    elseif (any (missing(:)))
      ## Beyond the exact sizes: the same run with the missing true parents let in shows whether
      ## the data give them weight.
      wide = edge_posteriors (data, "method", "mcmc", "max_parents", maxParents,
                              "candidates", info.candidates | net.dag, "verbose", false);
      strong = nnz (wide(missing) > 0.9);
      worst = max (abs (post(:) - wide(:)));
      line = [line, sprintf(" (%d above 0.9 when let in: largest %.4f), largest |change| %.4f", ...
                            strong, max (wide(missing)), worst)];
      totalStrong += strong;
      worstAll = max (worstAll, worst);
    endif
    [j, i] = find (missing);
    if (! isempty (j))
      line = [line, "; missing", sprintf(" %d->%d", [j, i]')];
    endif
    printf ("%s\n", line);
    fflush (stdout);
    totalMissing += nnz (missing);
  endfor
  printf ("  all seeds: true parents missing %d", totalMissing);
  if (n <= 20)
    printf (" (%d with exact > 0.9), largest |mcmc - exact| %.4f", totalStrong, worstAll);
  else
    printf (" (%d above 0.9 when let in), largest change when let in %.4f", totalStrong, worstAll);
  endif
  printf ("\n");
endfunction
