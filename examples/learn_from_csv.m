## result = learn_from_csv (opts)
## The second worked example: from a CSV file of categorical records to a learned network, its
## edge posteriors and pictures of them.  The records are sampled from a published network
## (bench/data/child.bif, 20 variables) and written as CSV with the states' names, so that
## the learned graph can be set against the true one.
##
## opts (optional struct; missing fields take the defaults):
##   network   BIF file of the network to sample (bench/data/child.bif)
##   records   number of records (5000)
##   seed      seed of the sampler (12)
##   folder    where the files go (a folder "csv-example" in the system's scratch folder)
##   quiet     print nothing when true (false)
##
## Files written into the folder: records.csv (the input), learned.bif (the learned graph with
## its tables fitted under the BDeu prior), edges.dot and edges.png (the edges of
## posterior above 0.5, each labelled with its posterior and drawn the wider the larger it is),
## posteriors.png (a heat map of every edge's posterior).
##
## result: a struct with fields truth (the network sampled), names, levels, data (as read back
## from the CSV file), dag (the exact best DAG of at most 3 parents a node where it is quick, up
## to 22 variables, and otherwise tabu search), method (the one used), post (exact edge
## posteriors), net (the fitted network), compare (compare_graphs of dag against the truth),
## files (the files written) and seconds (the time of each stage).
##
## Example:
##   learn_from_csv ()
##   r = learn_from_csv (struct ("records", 1000, "quiet", true));
##
## See also: read_records, learn_dag, edge_posteriors, fit_cpts, plot_dag, plot_posteriors.
function result = learn_from_csv (opts)
  if (nargin < 1)
    opts = struct ();
  endif
  top = fileparts (fileparts (mfilename ("fullpath")));
  defaults = struct ("network", fullfile (top, "bench", "data", "child.bif"), ...
                     "records", 5000, ...
                     "seed", 12, "folder", fullfile (tempdir (), "csv-example"), "quiet", false);
  for f = fieldnames (defaults)'
    if (! isfield (opts, f{1}))
      opts.(f{1}) = defaults.(f{1});
    endif
  endfor
  say = @(varargin) ifelse_print (! opts.quiet, varargin{:});
  if (! isfolder (opts.folder))
    [ok, msg] = mkdir (opts.folder);
    if (! ok)
      error ("learn_from_csv: cannot make the folder '%s': %s", opts.folder, msg);
    endif
  endif
  files = struct ("csv", fullfile (opts.folder, "records.csv"), ...
                  "bif", fullfile (opts.folder, "learned.bif"), ...
                  "png", fullfile (opts.folder, "edges.png"), ...
                  "posteriors", fullfile (opts.folder, "posteriors.png"));

  t0 = tic ();
  truth = read_bif (opts.network);
  n = numel (truth.names);
  write_records (files.csv, sample_bn (truth, opts.records, opts.seed), truth.names, truth.states);
  seconds.sample = toc (t0);
  say ("[1/5] %d records of %d variables sampled from %s into %s\n", opts.records, n, ...
       opts.network, files.csv);

  t0 = tic ();
  [data, names, levels] = read_records (files.csv);
  seconds.read = toc (t0);
  say ("[2/5] read back: %d x %d codes; column '%s' has the levels %s\n", rows (data), ...
       columns (data), names{1}, strjoin (levels{1}, ", "));

  t0 = tic ();
  ## Up to this many variables the exact best DAG takes a second or less.
  kMostExact = 22;
  if (columns (data) <= kMostExact)
    method = "exact";
    how = "the best DAG of exact search";
  else
    method = "tabu";
    how = "tabu search";
  endif
  dag = learn_dag (data, "method", method, "max_parents", 3, "verbose", false);
  seconds.learn = toc (t0);
  t0 = tic ();
  post = edge_posteriors (data, "max_parents", 3, "verbose", false);
  seconds.posteriors = toc (t0);
  say ("[3/5] learned %d edges, %s (%.2f s); edge posteriors over all orders (%.2f s)\n", ...
       nnz (dag), how, seconds.learn, seconds.posteriors);

  t0 = tic ();
  ## The posterior from which an edge is drawn.
  kShown = 0.5;
  net = fit_cpts (dag, data, "names", names, "states", levels);
  write_bif (net, files.bif);
  ## The picture draws what its labels say: the edges the data make more likely than not, each
  ## with its posterior.
  [files.dot, files.png] = plot_dag (post > kShown, names, files.png, "weights", post, "title",
                                     sprintf (["records.csv: the edges of posterior above %g ", ...
                                               "(label and line width: the posterior)"], kShown));
  heatMap = files.posteriors;
  try
    plot_posteriors (post, names, files.posteriors);
  catch err
    ## Without gnuplot (or another toolkit that can print) the rest of the example still stands.
    heatMap = ["(no heat map: " err.message ")"];
    files.posteriors = "";
  end_try_catch
  seconds.write = toc (t0);
  say ("[4/5] wrote %s, %s, %s and %s\n", files.bif, files.dot, ...
       ifelse_text (isempty (files.png), "(no PNG: Graphviz is not installed)", files.png), ...
       heatMap);

  compare = compare_graphs (truth.dag, dag);
  say ("[5/5] learned edges against the true network:\n");
  [from, to] = find (dag);
  [~, order] = sort (post(sub2ind ([n n], from, to)), "descend");
  for e = order'
    i = from(e);
    j = to(e);
    if (truth.dag(i, j))
      verdict = "true edge";
    elseif (truth.dag(j, i))
      verdict = "reversed";
    else
      verdict = "extra";
    endif
    say ("  %-15s -> %-15s  posterior %.2f  %s\n", names{i}, names{j}, post(i, j), verdict);
  endfor
  [mi, mj] = find (truth.dag & ! dag & ! dag');
  for e = 1:numel (mi)
    say ("  %-15s -> %-15s  posterior %.2f  missing\n", names{mi(e)}, names{mj(e)}, ...
         post(mi(e), mj(e)));
  endfor
  say ("  %d of %d true edges recovered, %d reversed, %d missing, %d extra; SHD %d\n", ...
       compare.recovered, compare.reference_edges, compare.reversed, compare.missing, compare.extra, ...
       compare.shd);
  say ("  edges with posterior above 0.5: %d (%d of them true edges)\n", nnz (post > 0.5), ...
       nnz (post > 0.5 & truth.dag));
  ## The DAG and the picture of the posteriors can disagree on a direction: where the reversal
  ## of an edge gives a DAG of the same class, the records score both directions the same, and
  ## only the tie rule (and the prior, for the posteriors) picks one.
  class = cpdag (dag);
  undecided = dag & class & class';
  against = dag & post' > post;
  say (["  %d learned edges are reversible (the records cannot tell their direction; the ", ...
        "DAG takes the tie rule's), %d of them drawn the other way by the posteriors\n"], ...
       nnz (undecided), nnz (undecided & against));

  result = struct ("truth", truth, "names", {names}, "levels", {levels}, "data", data, ...
                   "dag", dag, "method", method, "post", post, "net", net, "compare", compare, "files", files, ...
                   "seconds", seconds);
endfunction

function ifelse_print (yes, varargin)
  if (yes)
    printf (varargin{:});
  endif
endfunction

function t = ifelse_text (cond, a, b)
  if (cond)
    t = a;
  else
    t = b;
  endif
endfunction
