## bench_search (build, name, solver, timeLimit, records)
## The exact method's two solvers from records: learn_dag (..., "method", "exact") with the
## dynamic programme ("dp"), the order-graph search ("search") or both ("both", default: the same
## score to rounding, and the time of each). Run from the repository root after building, e.g.
##   /usr/bin/time -v octave-cli --norc -q --eval "addpath ('bench/learning'); bench_search ('build', 'alarm37', 'search', 600)"
## name: "child" (20 variables) or "insurance" (27) sampled from bench/data; "randomN" a
## random network of N variables of arity 2 to 4 with at most 3 parents each
## (tests/refs/random_network.m, seed N); "alarm37" and "hailfinder56" are random37 and
## random56 (networks of the size and arities of those two); "localN" like "randomN" with each
## variable's parents among the 8 just before it in the network's order (the locality of the
## networks built by hand, where those two are not); "sparseN" with 0 to 2 parents a variable
## and arities 2 to 5 (bench/learning/search_records.m). timeLimit: seconds for the search
## (default none); records: 10,000 by default. BDeu (ess 1), at most 3 parents.
function bench_search (build, name, solver, timeLimit, records)
  if (nargin < 1) build = "build"; endif
  if (nargin < 2) name = "child"; endif
  if (nargin < 3) solver = "both"; endif
  if (nargin < 4 || isempty (timeLimit)) timeLimit = Inf; endif
  if (nargin < 5) records = 10000; endif
  root = fileparts (fileparts (fileparts (mfilename ("fullpath"))));
  if (! any (build(1) == "/")) build = fullfile (pwd (), build); endif
  addpath (fullfile (build, "mex"));
  addpath (fullfile (root, "inst"));
  addpath (fullfile (root, "tests", "refs"));

  [data, net] = search_records (root, name, records);
  n = columns (data);
  printf ("%s: %d variables, %d records, BDeu ess 1, at most 3 parents; %d threads\n", name, n,
          records, nproc ());
  solvers = {solver};
  if (strcmp (solver, "both"))
    solvers = {"dp", "search"};
  endif
  scores = [];
  for s = solvers
    clock = tic ();
    ## The programme cannot stop early, so only the search takes the time limit.
    limit = {};
    if (strcmp (s{1}, "search"))
      limit = {"time_limit", timeLimit};
    endif
    [dag, info] = learn_dag (data, "method", "exact", "solver", s{1}, limit{:}, "verbose", false);
    t = toc (clock);
    e = info.exact;
    printf ("  %-6s %8.2f s  score %.6f  bound %.6f  gap %.3g  optimal %d", s{1}, t, info.score,
            info.bound, info.bound - info.score, info.optimal);
    if (strcmp (s{1}, "search"))
      printf ("  expanded %d  states %d  kept %d  tables %.2f GB  greedy %.6f  root bound %.6f",
              e.expanded, e.states, e.kept, e.table_bytes / 1e9, e.greedy_score, e.root_bound);
      printf ("\n         scores %.2f s, tabu %.2f s, prune %.2f s, bounds %.2f s, search %.2f s",
              e.time.scores, e.time.greedy, e.time.prune, e.time.bounds, e.time.search);
    endif
    printf ("\n");
    scores(end + 1) = info.score;
  endfor
  if (numel (scores) == 2)
    printf ("  same score to rounding: %d (difference %.3g)\n",
            abs (diff (scores)) <= 1e-9 * abs (scores(1)), diff (scores));
  endif
  printf ("  the network itself scores %.6f\n", score_dag (net.dag, data));
endfunction
