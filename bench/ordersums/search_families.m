## search_families (build, name, file, records)
## Writes the scored families of bench_search's record set `name` (see bench/learning/bench_search.m:
## "child", "insurance", "randomN", "localN", "alarm37", "hailfinder56"; BDeu ess 1, at most 3 parents,
## 10,000 records by default) to `file`, for build/bench/ordersums/search_bench to read:
## int32 n, int32 width, uint64 count, then count int32 children (0-based), count x width int32
## parents (0-based, -1 for none, a row per family) and count doubles, all little-endian.
## Run from the repository root after building, e.g.
##   octave-cli --norc -q --eval "addpath ('bench/ordersums'); search_families ('build', 'alarm37', 'alarm37.fam')"
function search_families (build, name, file, records)
  if (nargin < 4) records = 10000; endif
  root = fileparts (fileparts (fileparts (mfilename ("fullpath"))));
  if (! any (build(1) == "/")) build = fullfile (pwd (), build); endif
  addpath (fullfile (build, "mex"));
  addpath (fullfile (root, "inst"));
  addpath (fullfile (root, "tests", "refs"));
  addpath (fullfile (root, "bench", "learning"));
  [data, net] = search_records (root, name, records);
  ## Scored before the columns are put in rank order, in which net.dag's numbers no longer hold.
  netScore = score_dag (net.dag, data);
  n = columns (data);
  opts = struct ("arity", max (data, [], 1), "score", "bdeu", "ess", 1, "max_parents", 3,
                 "blacklist", false (n), "whitelist", false (n), "verbose", false);
  [data, opts] = dagk.in_rank_order (data, opts);
  [child, parents] = dagk.exact_families ("search_families", n, opts, 128);
  scores = familyScores (data, opts.arity, child, parents, opts.score, opts.ess);
  f = fopen (file, "w", "ieee-le");
  fwrite (f, [n, columns(parents)], "int32");
  fwrite (f, numel (child), "uint64");
  fwrite (f, child(:) - 1, "int32");
  fwrite (f, (parents - 1)', "int32");
  fwrite (f, scores(:), "double");
  fclose (f);
  printf ("%s: %d variables, %d families, the network scores %.6f\n", name, n, numel (child),
          netScore);
endfunction
