## bench_ordersums (build)
## The order-space plug-ins against vectorised Octave, on the plug-ins of build/mex and the
## program build/bench/ordersums/logstep_bench. One-thread figures come from a child octave-cli
## started with OMP_NUM_THREADS=1; the rest run on all cores. tools/bench runs it.
function bench_ordersums (build)
  here = fileparts (mfilename ("fullpath"));
  addpath (fullfile (build, "mex"));
  stepBench = fullfile (build, "bench", "ordersums", "logstep_bench");
  cli = fullfile (OCTAVE_HOME (), "bin", "octave-cli");
  cores = nproc ();
  printf ("build %s, %d cores, load average at start: %s\n", build, cores, loadNow ());

  for n = [16 18 20]
    ## The limit: log(exp(d)+1) on the d values these sums meet, per step (n * 2^(n-1) steps).
    [~, out] = system (sprintf ("'%s' %d", stepBench, n));
    limit = sscanf (out(strfind (out, "limit ") + 6:end), "%f", 1);
    chained = sscanf (out(strfind (out, "chained ")(1) + 8:end), "%f", 1);
    steps = n * 2^(n - 1);

    repeats = 3 + 2 * (n < 20);
    many = timeOrderSums (n, repeats);
    code = sprintf ("addpath ('%s', '%s', '%s'); printf ('%%.9f %%.9f', timeOrderSums (%d, %d));", ...
                    fullfile (build, "mex"), here, fileparts (here), n, repeats);
    [~, out] = system (sprintf ("OMP_NUM_THREADS=1 '%s' --norc --quiet --no-history --eval \"%s\" 2>/dev/null", ...
                                cli, code));
    one = sscanf (out, "%f", 2)';

    randn ("seed", n);
    alpha = randn (2^n, n);
    masks = (0:2^n - 1)';
    count = zeros (2^n, 1);
    for i = 1:n
      count += bitand (masks, 2^(i - 1)) > 0;
    endfor
    layers = arrayfun (@(k) masks(count == k), 1:n, "UniformOutput", false);
    peer = [bench_time(@() octaveOrderSums (alpha, true, layers), 1 + (n < 20)), ...
            bench_time(@() octaveOrderSums (alpha, false, layers), 1 + (n < 20))];
    assert (octaveOrderSums (alpha, true, layers), forwardOrderSums (alpha), 1e-9);
    assert (octaveOrderSums (alpha, false, layers), backwardOrderSums (alpha), 1e-9);

    names = {"forward", "backward"};
    for f = 1:2
      printf (["n = %d %-8s  Octave %8.3f s | 1 thread %7.3f s (%5.1fx faster), %5.2f ns/step " ...
               "= %4.2fx the limit %.2f ns | %d threads %7.3f s (%5.1fx faster), speed-up %4.1fx " ...
               "over 1 thread\n"], ...
              n, names{f}, peer(f), one(f), peer(f) / one(f), one(f) / steps * 1e9, ...
              one(f) / steps * 1e9 / limit, limit, cores, many(f), peer(f) / many(f), one(f) / many(f));
    endfor
  endfor

  ## combineOrderSums for every node of n = 18, against the same combination as an Octave
  ## vector expression (the masks and their flags made once, outside the timing).
  n = 18;  N = 2^n;  full = N - 1;
  randn ("seed", 5);
  alpha = randn (N, n);
  left = forwardOrderSums (alpha);  right = backwardOrderSums (alpha);
  idx = (0:full)';
  flags = arrayfun (@(i) bitand (idx, 2^i) > 0, 0:n - 1, "UniformOutput", false);
  mine = bench_time (@() arrayfun (@(i) combineOrderSums (i, left, right), 0:n - 1, "UniformOutput", false), 5);
  peer = bench_time (@() arrayfun (@(i) octaveCombine (i, left, right, idx, flags{i + 1}, full), 0:n - 1, ...
                               "UniformOutput", false), 5);
  assert (isequal (combineOrderSums (3, left, right), octaveCombine (3, left, right, idx, flags{4}, full)));
  printf ("combineOrderSums, all %d nodes of n = %d: Octave %.4f s, plug-in %.4f s (%.1fx faster)\n", ...
          n, n, peer, mine, peer / mine);

  ## pairLogSum on 1e7 elements against the usual vector expression (the host's copy of the
  ## output is part of both).
  randn ("seed", 6);
  a = 5 * randn (1e7, 1);  b = 5 * randn (1e7, 1);
  mine = bench_time (@() pairLogSum (a, b), 5);
  peer = bench_time (@() max (a, b) + log1p (exp (-abs (a - b))), 5);
  printf ("pairLogSum, 1e7 elements on %d threads: Octave %.4f s, plug-in %.4f s (%.1fx faster)\n", ...
          cores, peer, mine, peer / mine);

  ## vectorLogSum: a sequential fold by definition; its time per element against one chained step.
  x = randn (1e7, 1);
  mine = bench_time (@() vectorLogSum (x), 3);
  printf ("vectorLogSum, 1e7 elements: %.2f ns per element; chained step log(exp(d)+1): %.2f ns (%.2fx)\n", ...
          mine / 1e7 * 1e9, chained, mine / 1e7 * 1e9 / chained);
  printf ("load average at end: %s\n", loadNow ());
endfunction

function s = loadNow ()
  s = strtrim (fileread ("/proc/loadavg"));
endfunction

function c = octaveCombine (node, left, right, idx, has, full)
  c = -Inf (1, numel (left));
  keep = ! has;
  c(keep) = left(keep)' + right(full - idx(keep) - 2^node + 1)';
endfunction
