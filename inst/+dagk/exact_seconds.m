## t = dagk.exact_seconds (N, n, maxParents)
## About how many seconds exact learning over n variables from N records takes on a machine of a
## few cores: scoring every family of at most maxParents parents, then the sums over the 2^n
## subsets. Only a guide for when to print progress: the figures are those of a 15-core machine
## (20 variables and 10,000 records in about half a second, 26 variables in about 15 s).
function t = exact_seconds (N, n, maxParents)
  ## Records times families that familyScores counts in a second, and subset-sum steps
  ## (n^2 2^n of them) per second.
  kRecordFamiliesPerSecond = 1e9;
  kSubsetStepsPerSecond = 3e9;
  k = min (maxParents, n - 1);
  families = n * sum (arrayfun (@(s) nchoosek (n - 1, s), 0:k));
  t = N * families / kRecordFamiliesPerSecond + n^2 * 2^n / kSubsetStepsPerSecond;
endfunction

%!test
%! assert (dagk.exact_seconds (1e4, 20, 3) < 2);
%! assert (dagk.exact_seconds (1e4, 24, 3) > 2);
%! assert (dagk.exact_seconds (1e7, 20, 3) > 2);
%! assert (dagk.exact_seconds (100, 30, Inf) > dagk.exact_seconds (100, 30, 3));
%! assert (dagk.exact_seconds (10, 1, 3) >= 0);
