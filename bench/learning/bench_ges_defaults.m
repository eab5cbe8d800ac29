## bench_ges_defaults (build, which)
## Benchmark of greedy equivalence search's defaults (no parent limit, a tabu phase that follows
## what the search finds, ties by the columns' data keys) against the former ones (max_parents 3,
## tabu_steps 20):
##   octave-cli --norc --eval "addpath ('bench/learning'); bench_ges_defaults ('build')"
## with the plug-ins built in the folder `build`; the package functions come from inst/.
## Three tables:
##   1. per network, 10,000 records (sample_bn, seed 1): learn_ges's time, the structural Hamming
##      distance between the learnt class and the true graph's class (a node pair counts once
##      when its edge differs) and the BDeu score (ess 1), with the defaults and with the former
##      ones; the shared networks and random networks whose nodes have up to 7 parents (most of
##      4 to 7);
##   2. asia's 8 variables at 10,000 records: the first call's time and the best of 5;
##   3. records with a relabelled copy of a column (its values renamed) and with a duplicated
##      column, learnt in 5 column orders: whether each gives the class of the file's order
##      (for the duplicate, up to the exchange of the two copies).
## `which` (optional) names the cases of table 1 to run: "asia", "sachs", "child", "insurance",
## "random20x7", "random30x7", "random40x5".
function bench_ges_defaults (build, which)
  if (nargin < 1)
    build = "build";
  endif
  cases = {"asia", "sachs", "child", "insurance", "random20x7", "random30x7", "random40x5"};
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
  old = {"max_parents", 3, "tabu_steps", 20};
  printf ("greedy equivalence search, defaults against max_parents 3 and tabu_steps 20; %d records; load average at start: %s\n",
          nRecords, strtrim (fileread ("/proc/loadavg")));

  ## Table 1.
  printf ("%-11s %4s %5s %6s | %7s %5s %13s | %7s %5s %13s | %13s | %s\n", "case", "n", "edges",
          "max in", "new s", "SHD", "new score", "old s", "SHD", "old score", "true score",
          "time new/old");
  for c = which
    net = ges_network (c{1}, fullfile (top, "bench", "data"));
    data = sample_bn (net, nRecords, 1);
    arity = cellfun (@numel, net.states);
    truth = cpdag (net.dag);
    tic;
    [C, info] = learn_ges (data, "arity", arity, "verbose", false);
    t1 = toc;
    tic;
    [Co, infoo] = learn_ges (data, "arity", arity, "verbose", false, old{:});
    t2 = toc;
    printf ("%-11s %4d %5d %6d | %7.2f %5d %13.1f | %7.2f %5d %13.1f | %13.1f | %.2fx\n", c{1},
            columns (data), nnz (net.dag), max (sum (net.dag, 1)), t1, class_shd (truth, C),
            info.score, t2, class_shd (truth, Co), infoo.score,
            score_dag (net.dag, data, "arity", arity), t1 / t2);
    fflush (stdout);
  endfor

  ## Table 2: a fresh function state is not to be had in one session, so the first call here
  ## is the first of this session on these functions when table 1 left asia out.
  net = read_bif (fullfile (top, "bench", "data", "asia.bif"));
  data = sample_bn (net, nRecords, 1);
  arity = cellfun (@numel, net.states);
  t = zeros (1, 6);
  for k = 1:6
    tic;
    [~, info] = learn_ges (data, "arity", arity, "verbose", false);
    t(k) = toc;
  endfor
  printf ("\nasia, %d records: first call %.3f s, best of 5 more %.3f s (tabu phase %.3f s)\n",
          nRecords, t(1), min (t(2:end)), info.time.tabu);
  tic;
  learn_ges (data, "arity", arity, "verbose", false, old{:});
  printf ("asia with the former defaults: %.3f s\n", toc);

  ## Table 3.
  printf ("\n%-34s %6s %s\n", "records", "orders", "same class");
  for base = {"child", "insurance"}
    net = read_bif (fullfile (top, "bench", "data", [base{1} ".bif"]));
    data = sample_bn (net, nRecords, 1);
    arity = cellfun (@numel, net.states);
    n = columns (data);
    j = find (sum (net.dag, 2) > 0 & arity' > 2, 1);
    relabel = [arity(j):-1:1];
    for kind = {"relabelled", "duplicated"}
      if (strcmp (kind{1}, "relabelled"))
        extra = relabel(data(:, j))';
      else
        extra = data(:, j);
      endif
      d = [data, extra];
      a = [arity, arity(j)];
      C = learn_ges (d, "arity", a, "verbose", false);
      swap = [1:j-1, n + 1, j+1:n, j];
      same = 0;
      for seed = 1:5
        saved = rand ("state");
        rand ("state", seed);
        p = randperm (n + 1);
        rand ("state", saved);
        back(p) = 1:n + 1;
        Cp = learn_ges (d(:, p), "arity", a(p), "verbose", false);
        Cp = Cp(back, back);
        same += isequal (Cp, C) || (strcmp (kind{1}, "duplicated")
                                    && isequal (Cp, C(swap, swap)));
      endfor
      printf ("%-34s %6d %d of 5\n", sprintf ("%s + a %s copy of column %d", base{1}, kind{1},
                                             j), 5, same);
      fflush (stdout);
    endfor
  endfor
  printf ("load average at the end: %s\n", strtrim (fileread ("/proc/loadavg")));
endfunction

## Node pairs whose edge differs between two classes (absent, i -> j, j -> i or i - j).
function d = class_shd (A, B)
  d = compare_graphs (A, B, "cpdag", true).shd;
endfunction
