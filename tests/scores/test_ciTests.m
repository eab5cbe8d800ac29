## ciTests against a direct count with accumarray, its p-values against Octave's gammainc, its
## invariances and its refusals.

%!function [p, stat, df] = reference_test (data, arity, x, y, S, kind)
%!  if (isempty (S))
%!    z = ones (rows (data), 1);
%!    q = 1;
%!  else
%!    z = sub2ind ([arity(S), 1], num2cell (double (data(:, S)), 1){:});
%!    q = prod (arity(S));
%!  endif
%!  N = accumarray ([double(data(:, x)), double(data(:, y)), z], 1, [arity(x), arity(y), q]);
%!  stat = 0;
%!  df = 0;
%!  for s = 1:q
%!    T = N(:, :, s);
%!    ns = sum (T(:));
%!    if (ns == 0)
%!      continue;
%!    endif
%!    a = sum (T, 2);
%!    b = sum (T, 1);
%!    df += (nnz (a) - 1) * (nnz (b) - 1);
%!    E = a * b / ns;
%!    if (strcmp (kind, "g2"))
%!      in = T > 0;
%!      stat += 2 * sum (T(in) .* log (T(in) ./ E(in)));
%!    else
%!      in = E > 0;
%!      stat += sum ((T(in) - E(in)) .^ 2 ./ E(in));
%!    endif
%!  endfor
%!  stat = max (stat, 0);
%!  if (df > 0 && stat > 0)
%!    p = gammainc (stat / 2, df / 2, "upper");
%!  else
%!    p = 1;
%!  endif
%!endfunction

## Both statistics on triples of every shape: values that never occur (empty rows and columns of
## strata), no set, padding anywhere, dependent and independent pairs, data of an integer class,
## and the sorted path (many configurations, few records).
%!test
%! rand ("state", 7);
%! arity = [2 3 4 2 3 5];
%! N = 400;
%! data = 1 + floor (rand (N, 6) .* arity);
%! data(:, 3) = min (data(:, 3), 3);                       # value 4 of node 3 never occurs
%! data(:, 4) = 1 + (data(:, 1) == 2 & rand (N, 1) < 0.8);  # 4 depends on 1
%! data(:, 5) = 1 + mod (data(:, 4) + (rand (N, 1) < 0.3), 3);
%! cases = {1, 2, []; 1, 4, []; 4, 1, [2 3]; 5, 1, 4; 5, 1, [6 4 3]; 3, 6, [1 2 4 5]; 2, 3, 6};
%! m = rows (cases);
%! x = cell2mat (cases(:, 1));
%! y = cell2mat (cases(:, 2));
%! given = zeros (m, 5);
%! for t = 1:m
%!   S = cases{t, 3};
%!   if (mod (t, 2))
%!     given(t, end - numel (S) + 1:end) = S;   # padding first
%!   else
%!     given(t, 1:numel (S)) = S;
%!   endif
%! endfor
%! for kind = {"g2", "x2"}
%!   [p, stat, df] = ciTests (int16 (data), arity, x, y, given, kind{1});
%!   assert (size (p), [m, 1]);
%!   for t = 1:m
%!     [wp, ws, wd] = reference_test (data, arity, cases{t, :}, kind{1});
%!     assert (df(t), wd);
%!     assert (stat(t), ws, 1e-10 * max (1, ws));
%!     assert (p(t), wp, 1e-10 * max (wp, 1e-300));
%!   endfor
%! endfor
%! ## Few records over many configurations: the sorted path gives the same.
%! arity = [6 7 8 9 7 8];
%! data = 1 + floor (rand (60, 6) .* arity);
%! for kind = {"g2", "x2"}
%!   [p, stat, df] = ciTests (data, arity, [1; 2], [2; 3], [3 4 5 6; 1 4 5 0], kind{1});
%!   [wp, ws, wd] = reference_test (data, arity, 1, 2, 3:6, kind{1});
%!   assert ([stat(1), df(1)], [ws, wd], [1e-10 * ws, 0]);
%!   assert (p(1), wp, 1e-10);
%!   [wp, ws, wd] = reference_test (data, arity, 2, 3, [1 4 5], kind{1});
%!   assert ([stat(2), df(2)], [ws, wd], [1e-10 * ws, 0]);
%! endfor

%!function r = threaded_ci (threads, data, arity, x, y, given, kind)
%!  old = getenv ("OMP_NUM_THREADS");
%!  setenv ("OMP_NUM_THREADS", num2str (threads));
%!  unwind_protect
%!    [p, s, df] = ciTests (data, arity, x, y, given, kind);
%!    r = [p, s, df];
%!  unwind_protect_cleanup
%!    setenv ("OMP_NUM_THREADS", old);
%!  end_unwind_protect
%!endfunction

## x and y of thousands of values (a table per configuration far larger than the records): the
## records are sorted instead, with the same statistics.
%!test
%! rand ("state", 9);
%! arity = [2100 2100 2];
%! data = [1 + floor(rand (50, 2) * 30), 1 + (rand (50, 1) < 0.5)];
%! data(1:20, 2) = data(1:20, 1);
%! for kind = {"g2", "x2"}
%!   [p, stat, df] = ciTests (data, arity, [1; 1], [2; 2], [0; 3], kind{1});
%!   [wp, ws, wd] = reference_test (data, arity, 1, 2, [], kind{1});
%!   assert ([stat(1), df(1)], [ws, wd], [1e-10 * ws, 0]);
%!   assert (p(1), wp, 1e-10);
%!   [wp, ws, wd] = reference_test (data, arity, 1, 2, 3, kind{1});
%!   assert ([stat(2), df(2)], [ws, wd], [1e-10 * ws, 0]);
%! endfor

## The order of the set, swapping x and y and the number of tests in the call change no bit of
## G^2; the thread count changes none of either statistic.
%!test
%! rand ("state", 3);
%! arity = [3 2 4 3 2];
%! data = 1 + floor (rand (2000, 5) .* arity);
%! [p1, s1] = ciTests (data, arity, [1; 2], [2; 3], [3 4 5; 1 4 0], "g2");
%! [p2, s2] = ciTests (data, arity, [2; 3], [1; 2], [5 3 4; 0 4 1], "g2");
%! [p3, s3] = ciTests (data, arity, 1, 2, [4 5 3], "g2");
%! assert ([s1(1), p1(1)], [s2(1), p2(1)]);
%! assert ([s1(1), p1(1)], [s3, p3]);
%! for kind = {"g2", "x2"}
%!   x = repmat ((1:5)', 40, 1);
%!   y = mod (x, 5) + 1;
%!   given = [mod(x + 1, 5) + 1, zeros(200, 1)];
%!   one = threaded_ci (1, data, arity, x, y, given, kind{1});
%!   many = threaded_ci (7, data, arity, x, y, given, kind{1});
%!   assert (many, one);
%! endfor

## The p-value against gammainc over a grid from tiny to huge statistics and degrees of freedom
## (through tiny data sets whose statistic is known is too slow: the chi-square tail is reached
## through the test of a table built to have the statistic asked for).
%!test
%! ## A 2 x 2 table with counts [a b; b a] has G^2 = 4 (a log(2a/(a+b)) + b log(2b/(a+b))).
%! for ab = [1 2; 1 5; 3 40; 10 1000; 1 20000; 7 9]'
%!   a = ab(1);  b = ab(2);
%!   data = [repmat([1 1], a, 1); repmat([1 2], b, 1); repmat([2 1], b, 1); repmat([2 2], a, 1)];
%!   [p, g, df] = ciTests (data, [2 2], 1, 2, [], "g2");
%!   want = 4 * (a * log (2 * a / (a + b)) + b * log (2 * b / (a + b)));
%!   assert (g, want, 1e-12 * want);
%!   assert (df, 1);
%!   assert (p, gammainc (want / 2, 0.5, "upper"), 1e-12 * p + 1e-300);
%! endfor

## Degenerate tables: a constant column, a single record, no records: df 0 and p 1.
%!test
%! [p, s, df] = ciTests ([1 1; 1 2; 1 1], [2 2], 1, 2, [], "g2");
%! assert ([p, s, df], [1, 0, 0]);
%! [p, s, df] = ciTests ([2 1 1], [2 2 2], 1, 2, 3, "x2");
%! assert ([p, s, df], [1, 0, 0]);
%! [p, s, df] = ciTests (zeros (0, 3), [2 2 2], [1; 2], [2; 3], [3; 1], "g2");
%! assert ([p, s, df], [1 0 0; 1 0 0]);
%! assert (size (ciTests ([1 2], [2 2], zeros (0, 1), zeros (0, 1), [])), [0, 1]);

%!test
%! d = [1 2; 2 1];
%! assert_refused (@() ciTests (d, [2 2], 1, 2, [], "fisher"),
%!                 'ciTests: test must be "g2" or "x2", not "fisher"');
%! assert_refused (@() ciTests (d, [2 2], 1, 1, []), "ciTests: test 1 asks whether node 1 is independent of itself");
%! assert_refused (@() ciTests (d, [2 2], 1, 3, []), "ciTests: y(1) is 3; it must be a node number 1..2");
%! assert_refused (@() ciTests ([d, d], [2 2 2 2], 1, 2, [3 3]), "ciTests: given row 1 lists node 3 twice");
%! assert_refused (@() ciTests ([d, d], [2 2 2 2], 1, 2, [3 2]),
%!                 "ciTests: given row 1 lists node 2, which the test is of, among the nodes given");
%! assert_refused (@() ciTests (d, [2 2], [1; 2], 2, []), "ciTests: y has 1 elements; x names 2 tests, one y each");
%! assert_refused (@() ciTests ([d, d], [2 2 2 2], [1; 2], [2; 1], [3 4]),
%!                 "ciTests: given has 1 rows; x names 2 tests, one row each");
%! assert_refused (@() ciTests ([1 3; 2 1], [2 2], 1, 2, []),
%!                 "ciTests: data(1,2) is 3; the values of column 2 must be whole numbers 1..2 (its arity)");
%! assert_refused (@() ciTests (d, [2 2 2], 1, 2, []), "ciTests: arities has 3 elements; data has 2 columns, one arity each");
%! assert_refused (@() ciTests (d, [2 2], 1), "ciTests: Usage: [p, stat, df] = ciTests(data, arities, x, y, given, test)");
