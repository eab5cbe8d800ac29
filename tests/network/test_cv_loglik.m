## cv_loglik: each fold's graph and held-out log-likelihood against learn_dag, fit_cpts and the
## probability of each record multiplied out node by node; the folds; the options passed on.

%!function data = sample_five (N, seed)
%!  rand ("state", seed);
%!  u = rand (N, 5);
%!  a = 1 + (u(:, 1) < 0.4);
%!  b = 1 + (u(:, 2) < 0.2 + 0.6 * (a == 2)) + (u(:, 2) < 0.1);
%!  c = 1 + (u(:, 3) < 0.1 + 0.5 * (a == 2) + 0.3 * (b >= 2));
%!  d = 1 + (u(:, 4) < 0.3 + 0.6 * (c == 2));
%!  e = 1 + (u(:, 5) < 0.8 - 0.6 * (d == 2));
%!  data = [a b c d e];
%!endfunction

## The probability of one record, entry by entry of the tables.
%!function p = record_probability (net, x)
%!  p = 1;
%!  for i = 1:numel (x)
%!    pa = find (net.dag(:, i))';
%!    sub = num2cell ([x(i), x(pa)]);
%!    p *= net.cpt{i}(sub{:});
%!  endfor
%!endfunction

%!test
%! data = sample_five (120, 1);
%! data(7, 5) = 3;
%! for args = {{}, {"score", "bic", "method", "tabu"}, {"ess", 5, "max_parents", 1}}
%!   res = cv_loglik (data, "folds", 3, "seed", 2, args{1}{:});
%!   arity = max (data, [], 1);
%!   ess = 1;
%!   if (any (strcmp (args{1}, "ess")))
%!     ess = 5;
%!   endif
%!   for f = 1:3
%!     train = data(res.folds != f, :);
%!     held = data(res.folds == f, :);
%!     dag = learn_dag (train, args{1}{:}, "arity", arity, "seed", 2);
%!     assert (res.dags(:, :, f), dag);
%!     net = fit_cpts (dag, train, "arity", arity, "ess", ess);
%!     ll = arrayfun (@(k) log (record_probability (net, held(k, :))), 1:rows (held));
%!     assert (res.fold_loglik(f), mean (ll), 1e-12);
%!   endfor
%!   assert (res.fold_size, [40 40 40]);
%!   assert (res.loglik, mean (res.fold_loglik), 1e-12);
%! endfor

## More folds than a few: every record held out once, sizes within one; the default of 10.
%!test
%! data = sample_five (57, 3);
%! res = cv_loglik (data);
%! assert (numel (res.fold_loglik), 10);
%! assert (sort (accumarray (res.folds, 1))', [5 5 5 6 6 6 6 6 6 6]);
%! res = cv_loglik (data, "folds", 57);
%! assert (res.fold_size, ones (1, 57));
%! assert (isfinite (res.loglik) && res.loglik < 0);

%!test
%! assert_refused (@() cv_loglik ([1 2; 2 1], "folds", 3),
%!                 "cv_loglik: folds must be a whole number from 2 to 2 (the records), not 3");
%! assert_refused (@() cv_loglik ([1 2; 2 1], "folds", 2, "verbose", [1 1]),
%!                 "cv_loglik: verbose must be true or false (1 or 0), not a double of size 1x2");
%! assert_refused (@() cv_loglik ([1 2; 2 1], "folds", 2, "score", "nonsense"),
%!                 "cv_loglik: score must be", "part");
