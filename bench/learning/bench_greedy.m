## bench_greedy (build, inst, repeats)
## Benchmark of the greedy search on one sample:
##   octave-cli --norc --eval "addpath ('bench/learning'); bench_greedy ('build')"
## with the plug-ins built in the folder `build` and the package functions from `inst` (default:
## this checkout's inst/; another checkout's inst/ times that version on the same cases). For the
## shared networks and two random ones (37 variables of arity 2-4, 100 of arity 2-3, up to 3
## parents; tests/refs/random_network.m), 10,000 records from sample_bn (seed 1): learn_dag's hill climbing
## and tabu search (and tabu search with 10 restarts up to 37 variables), the fastest of `repeats`
## runs (default 3), with the score, the moves and the families scored, which two versions of the
## search must share.
function bench_greedy (build, inst, repeats)
  here = fileparts (mfilename ("fullpath"));
  top = fileparts (fileparts (here));
  if (nargin < 1)
    build = "build";
  endif
  if (nargin < 2 || isempty (inst))
    inst = fullfile (top, "inst");
  endif
  if (nargin < 3)
    repeats = 3;
  endif
  addpath (fullfile (make_absolute_filename (build), "mex"));
  addpath (make_absolute_filename (inst));
  addpath (here);
  addpath (fileparts (here));
  top = fileparts (fileparts (here));
  addpath (fullfile (top, "tests", "refs"));
  nRecords = 10000;
  printf ("greedy search on %d records, fastest of %d runs; load average at start: %s\n",
          nRecords, repeats, strtrim (fileread ("/proc/loadavg")));
  printf ("%-30s %4s %8s %16s %6s %9s\n", "case", "n", "seconds", "score", "moves", "families");
  cases = {};
  for name = {"asia", "sachs", "child", "insurance"}
    net = read_bif (fullfile (top, "bench", "data", [name{1} ".bif"]));
    cases(end+1, :) = {name{1}, net, 3};
  endfor
  saved = rand ("state");
  rand ("state", 3);
  arity37 = 2 + floor (rand (1, 37) * 3);
  arity100 = 2 + floor (rand (1, 100) * 2);
  rand ("state", saved);
  cases(end+1, :) = {"random 37", random_network(37, 3, arity37, 5), 3};
  cases(end+1, :) = {"random 100", random_network(100, 3, arity100, 5), 3};
  for c = 1:rows (cases)
    [name, net, k] = cases{c, :};
    data = sample_bn (net, nRecords, 1);
    arity = cellfun (@numel, net.states);
    variants = {{"hill-climb", "method", "hill-climb"}, {"tabu", "method", "tabu"}};
    if (columns (data) <= 37)
      variants(end+1) = {{"tabu, 10 restarts", "method", "tabu", "restarts", 10}};
    endif
    for v = variants
      args = [{"arity", arity, "max_parents", k, "verbose", false}, v{1}(2:end)];
      best = bench_time (@() learn_dag (data, args{:}), repeats);
      [~, info] = learn_dag (data, args{:});
      printf ("%-30s %4d %8.3f %16.6f %6d %9d\n", [name ", " v{1}{1}], columns (data), best,
              info.score, info.moves, info.families_scored);
      fflush (stdout);
    endfor
  endfor
  printf ("load average at the end: %s\n", strtrim (fileread ("/proc/loadavg")));
endfunction
