## t = timeOrderSums (n, repeats)
## Fastest of `repeats` runs, in seconds, of forwardOrderSums and backwardOrderSums on
## randn (2^n, n) drawn from seed n: t = [forward backward].  bench_ordersums.m calls it in this
## process and in a child process started with OMP_NUM_THREADS=1.
function t = timeOrderSums (n, repeats)
  randn ("seed", n);
  alpha = randn (2^n, n);
  t = [bench_time(@() forwardOrderSums (alpha), repeats), ...
       bench_time(@() backwardOrderSums (alpha), repeats)];
endfunction
