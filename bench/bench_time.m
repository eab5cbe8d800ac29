## [t, all] = bench_time (f, repeats)
## Seconds that f () takes, timed `repeats` times: t is the fastest, the least disturbed run; all
## holds every timing, for a median. Calling f through its handle costs microseconds, about as
## much as a short plug-in call, so f should be a loop of many calls (a function of its own) when
## one call is that short.
function [t, all] = bench_time (f, repeats)
  all = zeros (1, repeats);
  for r = 1:repeats
    t0 = tic ();
    f ();
    all(r) = toc (t0);
  endfor
  t = min (all);
endfunction
