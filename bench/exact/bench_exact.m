## Exact learning from records: edge_posteriors and learn_dag's exact method, scores included.
## Run from the repository root after building (build/ by default):
##   octave-cli --norc -q bench/exact/bench_exact.m N [post|dag|both] [records] [build folder]
## N = 20 samples the child network (bench/learn/data/child.bif); other N a random network of
## N variables of arity 2 or 3 with at most 3 parents each (bench/learn/random_network.m). Both
## take 10,000 records by default and at most 3 parents per node. Run each part under
## /usr/bin/time -v for its peak memory, e.g.
##   /usr/bin/time -v octave-cli --norc -q bench/exact/bench_exact.m 25 post
args = argv ();
n = 20;
what = "both";
records = 10000;
build = "build";
if (numel (args) >= 1) n = str2double (args{1}); endif
if (numel (args) >= 2) what = args{2}; endif
if (numel (args) >= 3) records = str2double (args{3}); endif
if (numel (args) >= 4) build = args{4}; endif
root = pwd ();
addpath (fullfile (root, build, "mex"));
addpath (fullfile (root, "inst"));
addpath (fullfile (root, "bench", "learn"));

if (n == 20)
  net = read_bif (fullfile (root, "bench", "learn", "data", "child.bif"));
  source = "the child network";
else
  net = random_network (n, 3, 2 + mod (0:n - 1, 2), n);
  source = sprintf ("a random network (seed %d)", n);
endif
data = sample_bn (net, records, 1);
printf ("%d variables, %d records of %s, at most 3 parents; %d threads\n", n, records, source,
        nproc ());

if (any (strcmp (what, {"post", "both"})))
  clock = tic ();
  [post, info] = edge_posteriors (data, "max_parents", 3, "verbose", true);
  t = info.time;
  printf ("edge_posteriors: %.2f s (scores %.2f, subset sums %.2f, forward %.2f, backward %.2f, nodes %.2f)\n",
          toc (clock), t.scores, t.transforms, t.forward, t.backward, t.nodes);
  printf ("  logZ %.6f; %d edges above 0.5, of %d in the network\n", info.logZ,
          nnz (post > 0.5), nnz (net.dag));
endif
if (any (strcmp (what, {"dag", "both"})))
  clock = tic ();
  [dag, info] = learn_dag (data, "method", "exact", "max_parents", 3, "verbose", true);
  t = info.exact.time;
  printf ("learn_dag exact: %.2f s (scores %.2f, best parent sets %.2f, best sinks %.2f)\n",
          toc (clock), t.scores, t.transforms, t.sinks);
  printf ("  score %.6f (score_dag %.6f, the network itself %.6f); %d edges\n", info.score,
          score_dag (dag, data), score_dag (net.dag, data), nnz (dag));
endif
