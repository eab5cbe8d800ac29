## bench_mcmc_accuracy (build, which, what, out)
## The sampler's edge posteriors against the exact ones on many record sets of 11 to 25
## variables: the shared networks (child; blocks of columns of insurance; sachs) and random
## networks of 20 to 25 variables with arities 2 to 4 and up to 4 parents, from 500, 2,000,
## 10,000 and 50,000 records, several seeds; the hardest of them (a random network of 21
## variables whose linked nodes can face either way) also from further records and with its
## columns in other orders. Per record set the largest and the mean |mcmc - exact|, the largest
## over the edges of exact posterior 0.999 or more (a mode the chains all miss shows there with
## rhat near 1), the sampler's time, its largest boundary share and rhat; then the distribution
## of the largest errors over all sets. Run from the repository root after building:
##   octave-cli --norc -q --eval "addpath ('bench/confidence'); bench_mcmc_accuracy ('build')"
## which: the record sets to run (numbers into the list, default all); what: "both" (default:
## the exact answer where none is kept, then the sampler), "exact" or "mcmc". The exact answers
## are kept in <build>/bench-results/ (24-25 variables take tens of seconds and up to 4 GB each).
## out: a file to save the per-set figures in (default none).
function bench_mcmc_accuracy (build, which, what, out)
  if (nargin < 1) build = "build"; endif
  if (nargin < 3) what = "both"; endif
  [root, build] = mcmc_paths (build);
  sets = record_sets ();
  if (nargin < 2 || isempty (which)) which = 1:numel (sets); endif
  store = fullfile (build, "bench-results");
  if (! exist (store, "dir")) mkdir (store); endif
  [~, load1] = system ("cut -d' ' -f1 /proc/loadavg");
  printf ("%d record sets, %d threads, load %s", numel (which), nproc (), load1);
  largest = NaN (1, numel (which));
  meanErr = NaN (1, numel (which));
  seconds = NaN (1, numel (which));
  sureErr = NaN (1, numel (which));
  for k = 1:numel (which)
    c = sets(which(k));
    data = make_records (root, c);
    n = columns (data);
    file = fullfile (store, sprintf ("accuracy-%s.mat", c.name));
    exact = [];
    if (exist (file, "file"))
      saved = load (file);
      if (isequal (saved.records, data_key (data)))
        exact = saved.exact;
      endif
    endif
    if (isempty (exact) && any (strcmp (what, {"exact", "both"})))
      clock = tic ();
      exact = edge_posteriors (data, "method", "exact", "max_parents", c.max_parents,
                               "verbose", false);
      printf ("  %-26s exact %.1f s\n", c.name, toc (clock));
      records = data_key (data);
      save ("-binary", file, "exact", "records");
    endif
    if (! any (strcmp (what, {"mcmc", "both"})) || isempty (exact))
      continue;
    endif
    clock = tic ();
    [post, info] = edge_posteriors (data, "method", "mcmc", "max_parents", c.max_parents,
                                     "verbose", false, "seed", c.seed);
    seconds(k) = toc (clock);
    d = abs (post - exact);
    [largest(k), at] = max (d(:));
    meanErr(k) = mean (d(:));
    sureErr(k) = max ([d(exact >= 0.999); 0]);
    [j, i] = ind2sub ([n, n], at);
    boundary = NaN;
    if (isfield (info, "boundary"))
      boundary = max ([info.boundary, 0]);
    endif
    printf ("  %-26s %2d vars %5d rec: largest %.4f (%d -> %d: %.3f vs %.3f), mean %.5f, sure %.4f, %.1f s, rhat %.3f, boundary %.4f, K %d\n",
            c.name, n, rows (data), largest(k), j, i, post(j, i), exact(j, i), meanErr(k),
            sureErr(k), seconds(k), max ([info.rhat(:); NaN]), boundary, max (sum (info.candidates, 1)));
    fflush (stdout);
  endfor
  ran = ! isnan (largest);
  if (any (ran))
    q = quantile (largest(ran), [0 0.25 0.5 0.75 0.9 1]);
    printf ("largest |mcmc - exact| over %d sets: min %.4f, quartiles %.4f %.4f %.4f, 90%% %.4f, max %.4f; above 0.05: %d; above 0.012: %d\n",
            nnz (ran), q, nnz (largest(ran) > 0.05), nnz (largest(ran) > 0.012));
    printf ("mean |mcmc - exact|: largest over the sets %.5f, mean %.5f; sampler time: median %.1f s, largest %.1f s\n",
            max (meanErr(ran)), mean (meanErr(ran)), median (seconds(ran)), max (seconds(ran)));
    printf ("edges of exact posterior 0.999 or more: largest |mcmc - exact| %.4f\n", max (sureErr(ran)));
  endif
  if (nargin >= 4)
    names = {sets(which).name};
    save ("-text", out, "names", "largest", "meanErr", "sureErr", "seconds");
  endif
endfunction

## The record sets: a name, the network, the columns kept, the records, the seed of the records
## (also the sampler's) and the parent limit.
function sets = record_sets ()
  sets = struct ("name", {}, "net", {}, "columns", {}, "records", {}, "seed", {},
                 "max_parents", {});
  sizes = [500, 2000, 10000, 50000];
  for N = sizes
    for seed = 1:2
      sets(end + 1) = one ("child", "child", [], N, seed, 3);
    endfor
  endfor
  for N = sizes
    sets(end + 1) = one ("ins1-22", "insurance", 1:22, N, 1, 3);
    sets(end + 1) = one ("ins6-27", "insurance", 6:27, N, 2, 3);
  endfor
  sets(end + 1) = one ("ins3-25", "insurance", 3:25, 2000, 3, 3);
  sets(end + 1) = one ("ins1-24", "insurance", 1:24, 10000, 4, 3);
  sets(end + 1) = one ("ins1-25", "insurance", 1:25, 10000, 1, 3);
  sets(end + 1) = one ("sachs", "sachs", [], 500, 1, 3);
  sets(end + 1) = one ("sachs", "sachs", [], 10000, 2, 3);
  ## Random networks: n of 20 to 23 mostly, a few of 24 and 25; arities 2 to 4; up to 4
  ## parents, at most 3 or 4 in the posteriors.
  for r = 1:22
    n = 20 + mod (r - 1, 4);
    if (r > 19)
      n = 24 + (r == 22);
    endif
    N = sizes(1 + mod (r - 1, 4));
    if (r > 19)
      N = 10000;
    endif
    sets(end + 1) = one (sprintf ("random%d-%d", n, r), sprintf ("random:%d:%d", n, r), [], N, r,
                         3 + mod (r, 2));
  endfor
  ## The hardest of them, random21-18, from further records of 2,000 and 10,000 and with its
  ## columns reversed or shuffled.
  for seed = 101:104
    sets(end + 1) = one ("random21-18", "random:21:18", [], 2000, seed, 3);
  endfor
  sets(end + 1) = one ("random21-18", "random:21:18", [], 10000, 105, 3);
  sets(end + 1) = one ("random21-18r", "random:21:18", 21:-1:1, 2000, 18, 3);
  sets(end + 1) = one ("random21-18p", "random:21:18", [8 15 2 20 11 5 18 1 13 9 21 4 16 7 3 ...
                                                        19 12 6 14 10 17], 2000, 18, 3);
endfunction

function c = one (label, net, columns, N, seed, maxParents)
  c = struct ("name", sprintf ("%s-%d-s%d", label, N, seed), "net", net, "columns", columns,
              "records", N, "seed", seed, "max_parents", maxParents);
endfunction

function data = make_records (root, c)
  if (strncmp (c.net, "random:", 7))
    v = sscanf (c.net(8:end), "%d:%d");
    net = random_network (v(1), 4, {2, 4}, 500 + v(2));
  else
    net = read_bif (fullfile (root, "bench", "data", [c.net, ".bif"]));
  endif
  data = sample_bn (net, c.records, c.seed);
  if (! isempty (c.columns))
    data = data(:, c.columns);
  endif
endfunction

## A key of the records, so that an exact answer kept from other records is not compared.
function key = data_key (data)
  key = [size(data), sum(double (data(:)) .* mod((1:numel (data))', 9973))];
endfunction
