## result = learn_structure_example (opts)
## The worked example: samples records from a known network, then learns its structure back with
## the plug-ins doing the heavy lifting, and prints the true graph, the learned graph, the exact
## edge posteriors, the exact best DAG and how they compare.
##
## opts (optional struct; missing fields take the defaults):
##   records     number of records sampled (5000)
##   seed        seed of the sampler (7)
##   maxParents  largest parent set scored and searched (3)
##   ess         equivalent sample size of the BDeu score (1)
##   quiet       print nothing when true (false)
##   network     BIF file of the network to sample (examples/data/greenhouse.bif: ten
##               variables of a greenhouse, thirteen edges)
##
## result: a struct with fields net (as read_bif gives it), arity, data, post (edge
## posteriors), logZ, families (the number of
## families weighed), greedy (dag, score, info of learn_dag), exact (dag, score of the exact
## best DAG), trueScore (score_dag of the true graph), majority (the edges whose posterior is
## above one half), compareGreedy, compareExact and compareMajority (compare_graphs against the
## true graph), seconds (the time of each stage).
##
## The stages:
##   1. read the network (read_bif) and sample the records (sample_bn);
##   2. exact edge posteriors over all orders (edge_posteriors: BDeu scores of every family of
##      at most maxParents parents in one familyScores call, then the sums over orders of the
##      orderPosteriors plug-in);
##   3. greedy hill climbing from the empty graph, straight from the records (learn_dag), and
##      the true graph's score for comparison (score_dag);
##   4. the highest-scoring DAG of at most maxParents parents per node (learn_dag, method
##      "exact": the bestDag plug-in).
##
## Example:
##   learn_structure_example ()
##   r = learn_structure_example (struct ("records", 500, "quiet", true));
##
## See also: edge_posteriors, learn_dag, score_dag, compare_graphs.
function result = learn_structure_example (opts)
  if (nargin < 1)
    opts = struct ();
  endif
  defaults = struct ("records", 5000, "seed", 7, "maxParents", 3, "ess", 1, "quiet", false);
  for f = fieldnames (defaults)'
    if (! isfield (opts, f{1}))
      opts.(f{1}) = defaults.(f{1});
    endif
  endfor
  if (! isfield (opts, "network"))
    opts.network = fullfile (fileparts (mfilename ("fullpath")), "data", "greenhouse.bif");
  endif
  net = read_bif (opts.network);
  arity = cellfun (@numel, net.states);
  n = numel (arity);
  k = opts.maxParents;
  say = @(varargin) ifelse_print (! opts.quiet, varargin{:});

  say ("Learning the structure of a known network of %d discrete variables\n", n);
  say ("%s\n\n", node_legend (net.names, arity));

  clock0 = tic ();
  say ("[1/4] sampling %d records (seed %d) ... ", opts.records, opts.seed);
  data = sample_bn (net, opts.records, opts.seed);
  seconds.sample = toc (clock0);
  say ("%.2f s\n", seconds.sample);

  say ("[2/4] exact edge posteriors: BDeu scores (ess %g) of every family of at most %d parents,\n",
       opts.ess, k);
  say ("      summed over all %d orders ... ", factorial (n));
  [post, pinfo] = edge_posteriors (data, "arity", arity, "max_parents", k, "ess", opts.ess,
                                   "verbose", false);
  logZ = pinfo.logZ;
  seconds.scores = pinfo.time.scores;
  seconds.posteriors = pinfo.time.total - pinfo.time.scores;
  say ("%d families scored in %.2f s, sums in %.2f s\n", pinfo.families, seconds.scores,
       seconds.posteriors);

  clock0 = tic ();
  say ("[3/4] greedy hill climbing from the empty graph ... ");
  [greedyDag, info] = learn_dag (data, "arity", arity, "max_parents", k, "ess", opts.ess,
                                 "verbose", false);
  trueScore = score_dag (net.dag, data, "arity", arity, "ess", opts.ess);
  seconds.search = toc (clock0);
  say ("%d moves, %d families scored, %.2f s\n", info.moves, info.families_scored, seconds.search);

  clock0 = tic ();
  say ("[4/4] the exact best DAG, by dynamic programming over subsets ... ");
  [exactDag, exactInfo] = learn_dag (data, "method", "exact", "arity", arity, "max_parents", k,
                                     "ess", opts.ess, "verbose", false);
  seconds.exact = toc (clock0);
  say ("%.2f s\n", seconds.exact);

  majority = double (post > 0.5);
  result = struct ("net", net, "arity", arity, "data", data, "post", post, "logZ", logZ, ...
                   "families", pinfo.families, ...
                   "greedy", struct ("dag", greedyDag, "score", info.score, "info", info), ...
                   "exact", struct ("dag", exactDag, "score", exactInfo.score), ...
                   "trueScore", trueScore, ...
                   "majority", majority, ...
                   "compareGreedy", compare_graphs (net.dag, greedyDag), ...
                   "compareExact", compare_graphs (net.dag, exactDag), ...
                   "compareMajority", compare_graphs (net.dag, majority), ...
                   "seconds", seconds);
  if (opts.quiet)
    return;
  endif

  printf ("\n");
  print_graph_pair (net.dag, greedyDag);
  printf ("\nEdge posteriors P(row -> column); * marks an edge of the true graph, . below 0.005\n");
  print_posteriors (post, net.dag);
  printf ("\n");
  print_comparison (result);
endfunction

function ifelse_print (on, varargin)
  if (on)
    printf (varargin{:});
    fflush (stdout);
  endif
endfunction

function s = node_legend (names, arity)
  perLine = 5;
  parts = arrayfun (@(i) sprintf ("%2d %-14s", i, sprintf ("%s(%d)", names{i}, arity(i))), ...
                    1:numel (arity), "uniformoutput", false);
  lines = arrayfun (@(f) deblank (["  ", strjoin(parts(f:min (f + perLine - 1, end)), " ")]), ...
                    1:perLine:numel (parts), "uniformoutput", false);
  s = strjoin (["nodes, with their arity:", lines], "\n");
endfunction

## The two adjacency matrices side by side, x for an edge row -> column.
function print_graph_pair (trueDag, learnedDag)
  n = rows (trueDag);
  header = sprintf ("%3d", 1:n);
  width = numel (header) + 4;
  printf ("%-*s   %s\n", width, "True graph", "Learned graph (greedy search)");
  printf ("    %s   %s\n", header, ["    ", header]);
  marks = ".x";
  for i = 1:n
    printf ("%3d %s       %s\n", i, cell_marks (trueDag(i, :), marks), ...
            cell_marks (learnedDag(i, :), marks));
  endfor
endfunction

function s = cell_marks (row, marks)
  s = sprintf ("  %c", marks(1 + (row != 0)));
endfunction

function print_posteriors (post, trueDag)
  n = rows (post);
  printf ("    %s\n", sprintf ("%6d", 1:n));
  for i = 1:n
    cells = "";
    for j = 1:n
      if (i == j)
        c = "     -";
      elseif (post(i, j) < 0.005)
        c = "     .";
      else
        c = sprintf ("%6.2f", post(i, j));
      endif
      if (trueDag(i, j))
        c = [c(2:end), "*"];
      endif
      cells = [cells, c];
    endfor
    printf ("%3d %s\n", i, cells);
  endfor
endfunction

function print_comparison (r)
  printf ("Against the true graph (%d edges):\n", r.compareGreedy.reference_edges);
  printf ("  %-28s %6s %10s %9s %8s %6s %4s\n", "", "edges", "recovered", "reversed", ...
          "missing", "extra", "SHD");
  rowsOut = {"greedy search", r.compareGreedy; "exact best DAG", r.compareExact;
             "posterior above 0.5", r.compareMajority};
  for t = 1:rows (rowsOut)
    c = rowsOut{t, 2};
    printf ("  %-28s %6d %10d %9d %8d %6d %4d\n", rowsOut{t, 1}, c.learned_edges, c.recovered, ...
            c.reversed, c.missing, c.extra, c.shd);
  endfor
  printf ("  BDeu score: greedy graph %.1f, exact best DAG %.1f, true graph %.1f\n", r.greedy.score,
          r.exact.score, r.trueScore);
endfunction
