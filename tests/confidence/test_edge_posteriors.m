## edge_posteriors against a brute force over every DAG of up to 5 nodes, each DAG weighted by its
## number of linear extensions times its family weights; options, refusals, thread count.

%!function check_against_dags (data, varargin)
%!  n = columns (data);
%!  o = struct ("max_parents", 3, "score", "bdeu", "ess", 1, "prior", "size",
%!              "blacklist", false (n), "whitelist", false (n));
%!  for k = 1:2:numel (varargin)
%!    o.(varargin{k}) = varargin{k + 1};
%!  endfor
%!  arity = max (data, [], 1);
%!  w = ref_family_table (data, arity, o.score, o.ess, o.max_parents, o.blacklist, o.whitelist);
%!  if (strcmp (o.prior, "size"))
%!    sizes = sum (dec2bin (0:2^n - 1, max (n, 1)) == "1", 2);
%!    w -= log (arrayfun (@(s) nchoosek (n - 1, min (s, n - 1)), sizes));
%!  endif
%!  [codes, ext] = all_dags (n);
%!  [logw, masks] = ref_dag_weights (codes, n, w);
%!  logw += log (ext);
%!  top = max (logw);
%!  share = exp (logw - top);
%!  Z = sum (share);
%!  ref = zeros (n);
%!  for a = 1:n
%!    for b = 1:n
%!      ref(a, b) = sum (share(logical (bitget (codes, (a - 1) * n + b)))) / Z;
%!    endfor
%!  endfor
%!  [post, info] = edge_posteriors (data, varargin{:}, "family_posteriors", true, "verbose", false);
%!  assert (post, ref, 1e-10);
%!  assert (info.logZ, top + log (Z), 1e-10 * abs (info.logZ));
%!  for i = 1:n
%!    fp = info.family_posteriors(i);
%!    assert (sum (fp.posterior), 1, 1e-12);
%!    ## Each listed parent set against the DAGs that give it to node i.
%!    for r = 1:rows (fp.parents)
%!      p = fp.parents(r, fp.parents(r, :) > 0);
%!      G = sum (2 .^ (p - 1));
%!      assert (fp.posterior(r), sum (share(masks(:, i) == G)) / Z, 1e-10);
%!    endfor
%!  endfor
%!endfunction

%!test
%! for n = 1:5
%!   check_against_dags (random_records (200, 2 + mod (0:n - 1, 2), n));
%! endfor

## The options: parent limit, scores, the uniform prior, forbidden and required edges.
%!test
%! data = random_records (150, [2 3 2 2 3], 7);
%! check_against_dags (data, "max_parents", 1);
%! check_against_dags (data, "max_parents", Inf, "prior", "uniform");
%! check_against_dags (data, "score", "k2", "max_parents", 2);
%! check_against_dags (data, "score", "bic");
%! check_against_dags (data, "score", "bdeu", "ess", 10);
%! bl = false (5); bl(1, 2) = true; bl(3, 4) = true;
%! wl = false (5); wl(5, 1) = true;
%! check_against_dags (data, "blacklist", bl, "whitelist", wl, "max_parents", 2);

## Forbidden edges get 0 and required ones 1; copies of one column make a sure edge whose
## direction is a toss-up, since BDeu scores both directions alike.
%!test
%! data = random_records (300, [2 2 2 2], 3);
%! bl = false (4); bl(2, 3) = true;
%! wl = false (4); wl(1, 4) = true;
%! post = edge_posteriors (data, "blacklist", bl, "whitelist", wl, "verbose", false);
%! assert (post(2, 3), 0);
%! assert (post(1, 4), 1, 1e-12);
%! assert (diag (post), zeros (4, 1));
%! twin = repmat ([1; 2; 2; 1; 2; 1; 1; 2], 20, 2);
%! post = edge_posteriors (twin, "verbose", false);
%! assert (post(1, 2) + post(2, 1), 1, 1e-9);
%! assert (post(1, 2), 0.5, 1e-9);

## The same bits on one thread and on every core (the thread count is read at each call).
%!test
%! data = random_records (500, 2 + mod (0:16, 3), 21);
%! saved = getenv ("OMP_NUM_THREADS");
%! unwind_protect
%!   setenv ("OMP_NUM_THREADS", "1");
%!   [one, infoOne] = edge_posteriors (data, "verbose", false, "family_posteriors", true);
%!   setenv ("OMP_NUM_THREADS", "");
%!   [all, infoAll] = edge_posteriors (data, "verbose", false, "family_posteriors", true);
%! unwind_protect_cleanup
%!   setenv ("OMP_NUM_THREADS", saved);
%! end_unwind_protect
%! assert (isequal (one, all));
%! assert (isequal (infoOne.logZ, infoAll.logZ));
%! assert (isequal ([infoOne.family_posteriors.posterior], [infoAll.family_posteriors.posterior]));

## Stage lines with their times when asked for.
%!test
%! out = evalc ("edge_posteriors (random_records (50, [2 2 2], 1), 'verbose', true);");
%! for stage = {"scored 12 families", "node terms", "forward sums", "backward sums", "node 3 of 3", "done"}
%!   assert (! isempty (strfind (out, stage{1})), ["missing: " stage{1}]);
%! endfor
%! assert (isempty (evalc ("edge_posteriors (random_records (50, [2 2 2], 1));")));

%!test
%! [post, info] = edge_posteriors ([1; 2; 2]);
%! assert (post, 0);
%! assert (info.logZ, familyScores ([1; 2; 2], 2, 1, zeros (1, 0), "bdeu", 1), 1e-12);

%!error <option "start" does not exist> edge_posteriors ([1 2; 2 1], "start", false (2))
%!error <prior must be "size" or "uniform"> edge_posteriors ([1 2; 2 1], "prior", "flat")
%!error <family_posteriors must be true or false> edge_posteriors ([1 2; 2 1], "family_posteriors", "yes")
%!error <31 variables are more than the 30 that exact learning takes> edge_posteriors (ones (2, 31), "method", "exact")
%!error <the whitelist has a cycle> edge_posteriors ([1 2; 2 1], "whitelist", [0 1; 1 0])
## Thirty nodes need 2^29 rows per node: more memory than the machine has, refused up front.
%!error <summing over the orders of 30 nodes with 30 families takes 150.06 GB of memory> orderPosteriors (30, 1:30, zeros (1, 30), zeros (1, 30))

## The plug-ins on their own: the family list checks name the argument, and odd forms answer.
%!test
%! [post, logZ, famPost, t] = orderPosteriors (0, [], [], []);
%! assert (size (post), [0 0]);
%! assert (logZ, 0);
%! assert (size (famPost), [0 1]);
%! assert (size (t), [1 4]);
%! ## Any numeric class for the list; the masks as uint32.
%! [p1, z1, f1] = orderPosteriors (2, [1 1 2 2], [0 2 0 1], [0 1 0 1]);
%! [p2, z2, f2] = orderPosteriors (int8 (2), uint8 ([1 1 2 2]), uint32 ([0 2 0 1]), single ([0 1 0 1]));
%! assert (isequal (p1, p2) && isequal (z1, z2) && isequal (f1, f2));
%! assert (f1, [2 + e; e; 2 + e; e] / (2 + 2 * e), 1e-15);
%! assert (p1, [0, e / (2 + 2 * e); e / (2 + 2 * e), 0], 1e-15);
%!error <weights\(2\) is NaN> orderPosteriors (1, [1 1], [0 0], [0 NaN])
%!error <families 1 and 2 are the same> orderPosteriors (1, [1 1], [0 0], [0 0])
%!error <no DAG has a nonzero weight> orderPosteriors (2, [1 2], [2 1], [0 0])
%!error <no DAG has a nonzero weight> orderPosteriors (1, 1, 0, -Inf)
%!error <parents must be a full> orderPosteriors (1, 1, sparse (0), 0)
%!error <at most four outputs> [a, b, c, d, e] = orderPosteriors (1, 1, 0, 0);

## subsetTransform against sums and maxima over every set, and its refusals.
%!test
%! x = [0; -1; 2; -Inf; 1; 3; -2; 0.5];
%! masks = 0:7;
%! for dir = {"subsets", "supersets"}
%!   y = subsetTransform (x, "sum", dir{1});
%!   [m, arg] = subsetTransform (x, "max", dir{1});
%!   for U = masks
%!     if (strcmp (dir{1}, "subsets"))
%!       T = masks(bitand (masks, U) == masks);
%!     else
%!       T = masks(bitand (masks, U) == U);
%!     endif
%!     assert (y(U + 1), log (sum (exp (x(T + 1)))), 1e-14);
%!     [best, at] = max (x(T + 1));
%!     assert ([m(U + 1), double(arg(U + 1))], [best, T(at)]);
%!   endfor
%! endfor
%! assert (subsetTransform ([1 2], "sum", "subsets"), [1 2]);
%! assert (size (subsetTransform (zeros (4, 0), "max", "subsets")), [4 0]);
%!error <x has 3 rows; it must have 2\^m rows> subsetTransform (zeros (3, 1), "sum", "subsets")
%!error <x has 0 rows> subsetTransform (zeros (0, 1), "sum", "subsets")
%!error <form must be "sum" or "max", not "min"> subsetTransform (zeros (4, 1), "min", "subsets")
%!error <direction must be "subsets" or "supersets"> subsetTransform (zeros (4, 1), "sum", "up")
%!error <x\(2\) is NaN> subsetTransform ([0; NaN], "max", "subsets")
%!error <arg is given by the max form only> [y, a] = subsetTransform (zeros (2, 1), "sum", "subsets");
%!error <usage> subsetTransform (zeros (2, 1), "sum")
%!error <x must be a double array> subsetTransform (single ([0; 1]), "sum", "subsets")

## A near-certain edge sums family posteriors whose rounding can pass 1: never shown above it.
%!test
%! rand ("seed", 3);
%! a = 1 + (rand (3000, 1) < 0.5);
%! data = [a, a, 3 - a, a];
%! [post, info] = edge_posteriors (data, "family_posteriors", true, "verbose", false);
%! assert (all (post(:) >= 0 & post(:) <= 1));
%! fp = [info.family_posteriors.posterior];
%! assert (all (fp(:) >= 0 & fp(:) <= 1));
