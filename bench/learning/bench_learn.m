## bench_learn (build)
## Benchmark of structure learning from records:
##   octave-cli --norc --eval "addpath ('bench/learning'); bench_learn ('build')"
## with the plug-ins built in the folder `build` (and its bench/learning/score_paths); the package
## functions come from inst/. For each network: records sampled with sample_bn (seed 1),
## learn_dag's time from the records, the learned graph's score against the true graph's
## (score_dag, BDeu with ess 1), and the structural Hamming distance to the true graph (an edge
## missing, extra or reversed counts one); tabu search and restarts on insurance; last,
## score_paths, the count tree against counting from the columns.
function bench_learn (build)
  if (nargin < 1)
    build = "build";
  endif
  here = fileparts (mfilename ("fullpath"));
  top = fileparts (fileparts (here));
  build = make_absolute_filename (build);
  addpath (fullfile (build, "mex"));
  addpath (fullfile (top, "inst"));
  addpath (fullfile (top, "tests", "refs"));
  nRecords = 10000;
  printf ("structure learning from %d records; load average at start: %s\n", nRecords,
          strtrim (fileread ("/proc/loadavg")));
  printf ("%-34s %4s %8s %14s %14s %9s %4s %4s %4s\n", "case", "n", "seconds", "learned score",
          "true score", "gap", "SHD", "edges", "true");

  ## The shared networks, hill climbing with the default limit of three parents.
  nets = struct ();
  for name = {"asia", "sachs", "child", "insurance"}
    net = read_bif (fullfile (top, "bench", "data", [name{1} ".bif"]));
    data = sample_bn (net, nRecords, 1);
    arity = cellfun (@numel, net.states);
    tic;
    [g, info] = learn_dag (data, "arity", arity, "verbose", false);
    secs = toc;
    truth = score_dag (net.dag, data, "arity", arity);
    row ([name{1} ", hill climbing"], columns (data), secs, info.score, truth, g, net);
    nets.(name{1}) = struct ("net", net, "data", data, "arity", arity, "truth", truth);
  endfor

  ## Tabu search and restarts against plain hill climbing on insurance.
  c = nets.insurance;
  for variant = {{"tabu", "method", "tabu"}, ...
                 {"tabu, tabu_steps 100", "method", "tabu", "tabu_steps", 100}, ...
                 {"10 restarts", "restarts", 10}, ...
                 {"10 restarts, perturb 7", "restarts", 10, "perturb", 7}, ...
                 {"tabu + 10 restarts", "method", "tabu", "restarts", 10}}
    v = variant{1};
    tic;
    [g, info] = learn_dag (c.data, "arity", c.arity, "verbose", false, v{2:end});
    secs = toc;
    row (["insurance, " v{1}], 27, secs, info.score, c.truth, g, c.net);
  endfor

  ## Random networks of our own: 37 variables of arity 2-4 with up to 3 parents, 200 binary
  ## variables with up to 4 parents.
  for sizes = {{37, 3, [], 4}, {200, 4, 2, 4}}
    [n, k, ar, maxAr] = sizes{1}{:};
    if (isempty (ar))
      saved = rand ("state");
      rand ("state", 3);
      ar = 2 + floor (rand (1, n) * (maxAr - 1));
      rand ("state", saved);
    endif
    net = random_network (n, k, ar, 5);
    data = sample_bn (net, nRecords, 1);
    arity = cellfun (@numel, net.states);
    tic;
    [g, info] = learn_dag (data, "arity", arity, "max_parents", k, "verbose", false);
    secs = toc;
    truth = score_dag (net.dag, data, "arity", arity);
    row (sprintf ("random, up to %d parents", k), n, secs, info.score, truth, g, net);
  endfor

  program = fullfile (build, "bench", "learning", "score_paths");
  if (exist (program, "file"))
    [~, out] = system (sprintf ("'%s' %d", program, nRecords));
    printf ("\n%s", out);
  else
    printf ("\n%s is not built\n", program);
  endif
  printf ("load average at the end: %s\n", strtrim (fileread ("/proc/loadavg")));
endfunction

function d = shd (truth, learned)
  skelT = truth | truth';
  skelL = learned | learned';
  d = nnz (triu (xor (skelT, skelL))) + nnz (learned & truth');
endfunction

function row (name, n, secs, learned, truth, g, net)
  printf ("%-34s %4d %8.2f %14.1f %14.1f %+8.3f%% %4d %4d %4d\n", name, n, secs, learned, truth,
          100 * (learned - truth) / abs (truth), shd (net.dag, g), nnz (g), nnz (net.dag));
  fflush (stdout);
endfunction
