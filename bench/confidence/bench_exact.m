## bench_exact (build, n, what, records)
## Exact learning from records: edge_posteriors and learn_dag's exact method, scores included.
## Run from the repository root after building, e.g.
##   octave-cli --norc -q --eval "addpath ('bench/confidence'); bench_exact ('build', 25, 'post')"
## build: the build folder (default "build"); n: 20 (default) samples the child network
## (bench/data/child.bif), any other n a random network of n variables of arity 2 or 3 with
## at most 3 parents each (tests/refs/random_network.m); what: "post", "dag" or "both"
## (default); records: 10,000 by default. At most 3 parents per node. Run one part at a time
## under /usr/bin/time -v for its peak memory.
function bench_exact (build, n, what, records)
  if (nargin < 1) build = "build"; endif
  if (nargin < 2) n = 20; endif
  if (nargin < 3) what = "both"; endif
  if (nargin < 4) records = 10000; endif
  root = fileparts (fileparts (fileparts (mfilename ("fullpath"))));
  if (! any (build(1) == "/")) build = fullfile (pwd (), build); endif
  addpath (fullfile (build, "mex"));
  addpath (fullfile (root, "inst"));
  addpath (fullfile (root, "tests", "refs"));

  if (n == 20)
    net = read_bif (fullfile (root, "bench", "data", "child.bif"));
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
endfunction
