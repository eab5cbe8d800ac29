## log_likelihood and predict_bn against enumeration, record by record: complete records, gaps
## in a pattern shared by many records (one batch, the observed variables sliced out) and in
## rare patterns (pooled into one batch of indicator tables), records the network rules out.

%!function [ll, post] = brute_records (P, X, target)
%!  ll = zeros (rows (X), 1);
%!  post = [];
%!  for k = 1:rows (X)
%!    x = X(k, :);
%!    if (nargin > 2)
%!      x(target) = NaN;
%!      [p, pe] = brute_posterior (P, target, x);
%!      post(k, :) = p';
%!    else
%!      [~, pe] = brute_posterior (P, find (isnan (x), 1) + zeros (1, any (isnan (x))), x);
%!      if (! any (isnan (x)))
%!        pe = P(num2cell (x){:});
%!      endif
%!    endif
%!    ll(k) = log (pe);
%!  endfor
%!endfunction

%!function X = records_with_gaps (net, seed)
%!  ## 60 records sharing one pattern, 40 of their own, 20 complete, 10 with nothing observed.
%!  n = numel (net.names);
%!  X = sample_bn (net, 130, seed);
%!  rand ("state", seed);
%!  X(1:60, [2 n]) = NaN;
%!  gaps = rand (40, n) < 0.35;
%!  part = X(61:100, :);
%!  part(gaps) = NaN;
%!  X(61:100, :) = part;
%!  X(121:130, :) = NaN;
%!  ## Values the network may rule out.
%!  X(101:105, 1) = 1;
%!  X(101:105, 3) = 2;
%!endfunction

%!test
%! for seed = 1:4
%!   net = random_network (7, 3, [2 3 2 3 2 2 3], 20 + seed, "zeros", 1/6);
%!   P = brute_joint (net);
%!   X = records_with_gaps (net, seed);
%!   [ll, per] = log_likelihood (net, X);
%!   want = brute_records (P, X);
%!   assert (isinf (per), isinf (want));
%!   ok = ! isinf (want);
%!   assert (per(ok), want(ok), 1e-12 * max (abs (want(ok))));
%!   assert (ll, sum (want), 1e-10 * abs (sum (want)));
%!   for t = [1 4 7]
%!     [s, p, post] = predict_bn (net, X, net.names{t});
%!     [~, want] = brute_records (P, X, t);
%!     none = isnan (want(:, 1));
%!     assert (isnan (s), none);
%!     assert (post(! none, :), want(! none, :), 1e-12);
%!     [pmax, smax] = max (want(! none, :), [], 2);
%!     assert (s(! none), smax);
%!     assert (p(! none), pmax, 1e-12);
%!   endfor
%! endfor

## Large enough to make the pooled and the per-pattern batches both run on a real network.
%!test
%! net = read_bif (fullfile (getenv ("DAGK_SOURCE_DIR"), "bench", "data", "child.bif"));
%! X = sample_bn (net, 400, 3);
%! rand ("state", 3);
%! holes = X;
%! holes(rand (size (X)) < 0.1) = NaN;
%! [~, per] = log_likelihood (net, holes);
%! ## One record at a time is the same as all at once.
%! for k = 1:20:400
%!   assert (log_likelihood (net, holes(k, :)), per(k), 1e-11 * abs (per(k)));
%! endfor
%! ## Summing out a value never lowers the probability of a record.
%! [~, whole] = log_likelihood (net, X);
%! assert (all (per >= whole - 1e-12));
%! ## A posterior from predict_bn is the query with the record's values as evidence.
%! [~, ~, post] = predict_bn (net, holes(1:3, :), "Disease");
%! for k = 1:3
%!   seen = find (! isnan (holes(k, :)) & ! strcmp (net.names, "Disease"));
%!   ev = [num2cell(seen); num2cell(holes(k, seen))];
%!   assert (post(k, :)', query_bn (net, "Disease", ev(:)'), 1e-12);
%! endfor

%!error id=dagkernels:log_likelihood:data_class log_likelihood (random_network (3, 1, 2, 1, "zeros", 1/6), {1, 2, 3})
%!error id=dagkernels:fit_cpts:data_class fit_cpts ([0 1; 0 0], {1, 2}, "missing", "em")
%!error <data\(1,2\) is 3, outside 1..2> predict_bn (random_network (3, 1, 2, 1, "zeros", 1/6), [1 3 1], 1)
