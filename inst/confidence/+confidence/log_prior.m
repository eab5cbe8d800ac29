## p = confidence.log_prior (prior, n, sizes)
## The structure prior of the edge posteriors, exact and sampled alike: the log weight of a parent
## set of `sizes` nodes (elementwise) among n variables. "size": -log nchoosek (n - 1, s), so that
## every parent-set size is equally likely a priori; "uniform": 0, every allowed set the same.
function p = log_prior (prior, n, sizes)
  if (strcmpi (prior, "size"))
    p = -(gammaln (n) - gammaln (sizes + 1) - gammaln (n - sizes));   # -log nchoosek (n - 1, s)
  else
    p = zeros (size (sizes));
  endif
endfunction

%!test
%! n = 6;
%! sizes = (0:5)';
%! want = -log (arrayfun (@(s) nchoosek (n - 1, s), sizes));
%! assert (confidence.log_prior ("size", n, sizes), want, 1e-12);
%! assert (confidence.log_prior ("SIZE", n, 2), -log (10), 1e-12);
%! assert (confidence.log_prior ("uniform", n, sizes), zeros (6, 1));
