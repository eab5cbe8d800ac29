## bench_ges (build, which)
## Benchmark of greedy equivalence search against tabu search:
##   octave-cli --norc --eval "addpath ('bench/learning'); bench_ges ('build')"
## with the plug-ins built in the folder `build`; the package functions come from inst/. For each
## network, 10,000 records sampled with sample_bn (seed 1), learnt in the file's column order and
## in a random permutation of it (seed 1): learn_ges's time, whether both orders give the same
## class, the structural Hamming distance between the learnt class and the true graph's class
## (a node pair counts once when its edge differs: absent, i -> j, j -> i or undirected) and the
## score (score_dag, BDeu with ess 1, max_parents 3); the same for tabu search, learn_dag
## (..., "method", "tabu"), whose DAG is taken to its class. `which` (optional) names the cases
## to run: "asia", "sachs", "child", "insurance", "random37", "random223".
function bench_ges (build, which)
  if (nargin < 1)
    build = "build";
  endif
  cases = {"asia", "sachs", "child", "insurance", "random37", "random223"};
  if (nargin < 2)
    which = cases;
  elseif (ischar (which))
    which = {which};
  endif
  here = fileparts (mfilename ("fullpath"));
  top = fileparts (fileparts (here));
  addpath (fullfile (make_absolute_filename (build), "mex"));
  addpath (fullfile (top, "inst"));
  addpath (fullfile (top, "tests", "refs"));
  nRecords = 10000;
  printf ("greedy equivalence search and tabu search, %d records; load average at start: %s\n",
          nRecords, strtrim (fileread ("/proc/loadavg")));
  printf ("%-10s %4s %5s | %8s %8s %5s %5s %5s %13s %13s | %5s %5s %13s %13s | %13s\n", "case", "n",
          "edges", "ges s", "perm s", "same", "SHD", "SHDp", "ges score", "perm score",
          "tabu", "tabup", "tabu score", "perm score", "true score");
  for c = which
    net = ges_network (c{1}, fullfile (top, "bench", "data"));
    data = sample_bn (net, nRecords, 1);
    arity = cellfun (@numel, net.states);
    n = columns (data);
    saved = rand ("state");
    rand ("state", 1);
    p = randperm (n);
    rand ("state", saved);
    truth = cpdag (net.dag);
    tic;
    [C, info] = learn_ges (data, "arity", arity, "verbose", false);
    t1 = toc;
    tic;
    [Cp, infop] = learn_ges (data(:, p), "arity", arity(p), "verbose", false);
    t2 = toc;
    back(p) = 1:n;
    Cp = Cp(back, back);
    [g, ti] = learn_dag (data, "arity", arity, "method", "tabu", "verbose", false);
    [gp, tip] = learn_dag (data(:, p), "arity", arity(p), "method", "tabu", "verbose", false);
    gp = gp(back, back);
    printf ("%-10s %4d %5d | %8.2f %8.2f %5s %5d %5d %13.1f %13.1f | %5d %5d %13.1f %13.1f | %13.1f\n",
            c{1}, n, nnz (net.dag), t1, t2, yes (isequal (C, Cp)), class_shd (truth, C),
            class_shd (truth, Cp), info.score, infop.score, class_shd (truth, cpdag (g)),
            class_shd (truth, cpdag (gp)), ti.score, tip.score,
            score_dag (net.dag, data, "arity", arity));
    printf ("%-10s moves: insert %d, delete %d, turn %d, rounds %d, families %d; phases %.2f %.2f %.2f s\n",
            "", info.moves.insert, info.moves.delete, info.moves.turn, info.rounds,
            info.families_scored, info.time.forward, info.time.backward, info.time.turning);
    fflush (stdout);
  endfor
  printf ("load average at the end: %s\n", strtrim (fileread ("/proc/loadavg")));
endfunction

function t = yes (b)
  if (b)
    t = "yes";
  else
    t = "NO";
  endif
endfunction

## Node pairs whose edge differs between two classes (absent, i -> j, j -> i or i - j).
function d = class_shd (A, B)
  d = compare_graphs (A, B, "cpdag", true).shd;
endfunction
