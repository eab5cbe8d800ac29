## BDeu over the whole positive range of ess, from the host: familyScores and learn_dag give
## finite scores from the smallest subnormal to the largest double, and reach the limits the
## prior takes there. With a huge ess every cell's probability is pinned at 1/r, so a family
## scores -N log r whatever its parents; with a tiny one the scores fall without bound, by about
## log ess per configuration seen.

%!shared d
%! rand ("seed", 1);
%! d = 1 + (rand (50, 4) > 0.5);
%! d(:, 2) = d(:, 1);

%!test
%! esses = [5e-324, 1e-310, realmin, 1e-300, 1, 1e10, 1e300, 1e308, realmax];
%! s = zeros (4, numel (esses));
%! for i = 1:numel (esses)
%!   s(:, i) = familyScores (d, [2 2 2 2], [1; 2; 2; 3], [0 0; 0 0; 1 0; 1 2], "bdeu", esses(i));
%! endfor
%! assert (all (isfinite (s(:))));
%! assert (s(:, end - 2:end), -50 * log (2) * ones (4, 3), 1e-9);
%! ## The roots see both values: about log ess each. Node 2 copies node 1, so given it each
%! ## configuration sees one value, and a tiny ess puts all its weight there: -log 2 for each.
%! assert (all (s(1:2, 1) < -700));
%! assert (s(3, 1:4), -2 * log (2) * ones (1, 4), 1e-9);

%!test
%! for ess = [1e300, 1e308, realmax]
%!   [g, info] = learn_dag (d, "ess", ess);
%!   assert (isfinite (info.score));
%!   assert (info.score, -200 * log (2), 1e-9);
%!   assert (score_dag (g, d, "ess", ess), info.score, 1e-9);
%! endfor
%! [g, info] = learn_dag (d, "ess", 5e-324);
%! assert (isfinite (info.score) && info.score < -2000);
%! assert (g(1, 2) + g(2, 1), 1);     # the copied column stays joined
