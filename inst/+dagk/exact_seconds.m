## t = dagk.exact_seconds (N, n, maxParents)
## About how many seconds exact learning over n variables from N records takes: scoring every
## family of at most maxParents parents, then the sums over the 2^n subsets. Only a guide for
## when to print progress; the rates are about half of what a 15-core machine reaches when idle
## (20 variables and 10,000 records in half a second there, 23 in 3 to 5 s when it is busy).
function t = exact_seconds (N, n, maxParents)
  ## Records times families that familyScores counts in a second, and subset-sum steps
  ## (n^2 2^n of them) per second.
  kRecordFamiliesPerSecond = 5e8;
  kSubsetStepsPerSecond = 1.5e9;
  k = min (maxParents, n - 1);
  families = n * sum (arrayfun (@(s) nchoosek (n - 1, s), 0:k));
  t = N * families / kRecordFamiliesPerSecond + n^2 * 2^n / kSubsetStepsPerSecond;
endfunction

%!test
%! assert (dagk.exact_seconds (1e4, 20, 3) < 2);
%! assert (dagk.exact_seconds (1e4, 23, 3) > 2);
%! assert (dagk.exact_seconds (1e7, 20, 3) > 2);
%! assert (dagk.exact_seconds (100, 30, Inf) > dagk.exact_seconds (100, 30, 3));
%! assert (dagk.exact_seconds (10, 1, 3) >= 0);
