## bench_arrays (build)
## Times the array plug-ins of build/mex against Octave's own functions on the same inputs, with
## the floor of each: the bench-only plug-in nullOutput (build/bench/arrays/mex), which returns
## an output of the same shape and does nothing else (the host's call and output copy alone).
## Every figure is the best of several runs; ratios above 1 mean the plug-in is faster. Then
## build/bench/arrays/loggamma_bench times the log-gamma kernel against the C library's lgamma.
## tools/bench runs it.
function bench_arrays (build)
  addpath (fullfile (build, "mex"), fullfile (build, "bench", "arrays", "mex"));
  reps = 7;
  rand ("seed", 1);
  printf ("threads available to the plug-ins: %d\n\n", nproc ());

  ## ln Gamma on 1e7 values in (0, 100).
  x = 100 * rand (1e7, 1);
  x(x == 0) = 0.5;
  assert (logGammaFn (x), gammaln (x), -4e-15);
  t = bench_time (@() logGammaFn (x), reps);
  report ("logGammaFn, 1e7 values", t, bench_time (@() nullOutput (x), reps),
          {"gammaln", bench_time(@() gammaln (x), reps)});

  ## d = 5 on values in (2, 100), where every gammaln term stays real.
  x5 = 2 + 98 * rand (1e7, 1);
  ref5 = @() 5 * log (pi) + gammaln (x5) + gammaln (x5 - 0.5) + gammaln (x5 - 1) ...
             + gammaln (x5 - 1.5) + gammaln (x5 - 2);
  assert (logGammaFn (x5, 5), ref5 (), -1e-13);
  t = bench_time (@() logGammaFn (x5, 5), reps);
  report ("logGammaFn (x, 5), 1e7 values", t, bench_time (@() nullOutput (x5), reps),
          {"sum of five gammaln terms", bench_time(ref5, reps)});

  ## Histogram of 1e7 integers 1..100.
  v = floor (100 * rand (1e7, 1)) + 1;
  assert (valueTally (v), accumarray (v(:), 1)');
  t = bench_time (@() valueTally (v), reps);
  report ("valueTally, 1e7 values", t, bench_time (@() nullOutput (zeros (1, 100)), reps),
          {"accumarray (x(:), 1)", bench_time(@() accumarray (v(:), 1), reps);
           "histc (x, 1:100)", bench_time(@() histc (v, 1:100), reps)});

  ## Linear indices of 1e6 rows of 8 subscripts.
  sizes = [5 6 7 8 9 10 11 12];
  subs = floor (rand (1e6, 8) .* sizes) + 1;
  cols = num2cell (subs, 1);
  assert (tupleToLinear (sizes, subs), sub2ind (sizes, cols{:}));
  t = bench_time (@() tupleToLinear (sizes, subs), reps);
  report ("tupleToLinear, 1e6 x 8", t, bench_time (@() nullOutput (zeros (1e6, 1)), reps),
          {"sub2ind (columns given)", bench_time(@() sub2ind (sizes, cols{:}), reps)});

  ## Evidence slice of a table over six dimensions of size 10, dimensions 2 and 5 observed.
  dims = 10 * ones (1, 6);
  ev = cell (1, 6);
  ev{2} = 3;
  ev{5} = 7;
  for density = [1 0.1]
    T.sizes = dims;
    if (density == 1)
      T.CPT = sparse (0.1 + rand (1e6, 1));
    else
      T.CPT = sparse (find (rand (1e6, 1) < density), 1, 0.5, 1e6, 1);
    endif
    r = evidenceSlice (T, 1:6, ev);
    assert (r, by_full (T, dims));
    assert (r, by_find (T));
    t = bench_time (@() evidenceSlice (T, 1:6, ev), reps);
    report (sprintf ("evidenceSlice, %d stored", nnz (T.CPT)), t, bench_time (@() nullOutput (r), reps),
            {"reshape (full (...)) and index", bench_time(@() by_full (T, dims), reps);
             "find filter", bench_time(@() by_find (T), reps)});
  endfor

  ## The log-gamma kernel itself against the C library's lgamma, in C++.
  printf ("\n");
  status = system (fullfile (build, "bench", "arrays", "loggamma_bench"));
  if (status != 0)
    error ("bench_arrays: loggamma_bench failed");
  endif
endfunction

function report (name, t_plugin, t_floor, peers)
  printf ("%-34s %8.2f ms  (floor %6.2f ms)\n", name, 1e3 * t_plugin, 1e3 * t_floor);
  for k = 1:rows (peers)
    printf ("    %-30s %8.2f ms  -> %5.2fx faster\n", peers{k, 1}, 1e3 * peers{k, 2}, peers{k, 2} / t_plugin);
  endfor
endfunction

function r = by_full (T, dims)
  F = reshape (full (T.CPT), dims);
  r = sparse (reshape (F(:, 3, :, :, 7, :), [], 1));
endfunction

function r = by_find (T)
  [i, ~, v] = find (T.CPT);
  i = i - 1;
  keep = mod (floor (i / 10), 10) == 2 & mod (floor (i / 1e4), 10) == 6;
  i = i(keep);
  red = mod (i, 10) + 10 * mod (floor (i / 100), 100) + 1000 * floor (i / 1e5);
  r = sparse (red + 1, 1, v(keep), 1e4, 1);
endfunction
