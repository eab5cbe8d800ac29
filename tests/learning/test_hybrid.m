## learn_dag's candidate pairs and its hybrid method: the search stays within the pairs, the
## hybrid result scores as well as the unrestricted search, and the refusals.

## Records of a five-node network (the learn_dag demo's).
%!function [data, truth] = five_nodes (N, seed)
%!  rand ("state", seed);
%!  u = rand (N, 5);
%!  a = 1 + (u(:, 1) < 0.4);
%!  b = 1 + (u(:, 2) < 0.2 + 0.6 * (a == 2));
%!  c = 1 + (u(:, 3) < 0.1 + 0.5 * (a == 2) + 0.3 * (b == 2));
%!  d = 1 + (u(:, 4) < 0.3 + 0.6 * (c == 2));
%!  e = 1 + (u(:, 5) < 0.8 - 0.6 * (d == 2));
%!  data = [a b c d e];
%!  truth = false (5);
%!  truth(1, 2) = truth(1, 3) = truth(2, 3) = truth(3, 4) = truth(4, 5) = true;
%!endfunction

## Candidates: only the allowed pairs hold edges, in either direction, whatever the method; a
## whitelisted edge inside them is kept; the full candidate set changes nothing.
%!test
%! [data, truth] = five_nodes (3000, 2);
%! C = false (5);
%! C(1, 3) = C(4, 3) = C(5, 4) = C(2, 5) = true;      # one way round: both directions allowed
%! for method = {"hill-climb", "tabu", "exact"}
%!   [g, info] = learn_dag (data, "candidates", C, "method", method{1});
%!   assert (! any (any (g & ! (C | C'))), method{1});
%!   assert (info.candidates.pairs, 4);
%! endfor
%! W = false (5);  W(3, 1) = true;
%! g = learn_dag (data, "candidates", C, "whitelist", W);
%! assert (g(3, 1));
%! [g0, i0] = learn_dag (data);
%! [g1, i1] = learn_dag (data, "candidates", true (5));
%! assert (g1, g0);
%! assert (i1.score, i0.score);

## Hybrid: the skeleton's pairs first, then every pair; on records where PC finds the skeleton
## the result is the unrestricted tabu search's; a whitelisted edge outside the skeleton is kept.
%!test
%! [data, truth] = five_nodes (5000, 2);
%! [g, info] = learn_dag (data, "method", "hybrid");
%! [gt, it] = learn_dag (data, "method", "tabu");
%! assert (info.score, it.score, 1e-9 * abs (it.score));
%! assert (info.method, "hybrid");
%! C = learn_pc (data, "max_cond", 2);
%! assert (info.candidates.pairs, nnz (triu (C | C')));
%! assert (info.candidates.tests > 0);
%! assert (isfield (info.time, "polish"));
%! W = false (5);  W(1, 5) = true;
%! g = learn_dag (data, "method", "hybrid", "whitelist", W);
%! assert (g(1, 5));

## A parent that matters only beside another one: x1 raises y when x2 is 2 and lowers it when
## x2 is 1, so that x1 and y are independent on their own. The skeleton's marginal test drops
## x1 - y, and the climb over every pair takes it back once x2 -> y is in.
%!test
%! rand ("state", 1);
%! N = 4000;
%! x1 = 1 + (rand (N, 1) < 0.5);
%! x2 = 1 + (rand (N, 1) < 0.5);
%! y = 1 + (rand (N, 1) < 0.5 + 0.4 * (x1 == 2) .* (2 * (x2 == 2) - 1));
%! data = [x1 x2 y];
%! C = learn_pc (data);
%! assert (! C(1, 3) && ! C(3, 1) && C(2, 3));
%! g = learn_dag (data, "method", "hybrid");
%! assert ((g(1, 3) || g(3, 1)) && (g(2, 3) || g(3, 2)));

%!test
%! d = [1 2 1; 2 1 2; 1 1 2];
%! try
%!   learn_dag (d, "candidates", true (2));
%!   error ("not refused");
%! catch err
%!   assert (err.identifier, "dagkernels:learn_dag:option_value");
%!   assert (err.message, "learn_dag: candidates must be a 3 x 3 logical matrix (one row and column per variable), or a whole number of at least 0 (candidates per node), not a logical of size 2x2");
%! end_try_catch
%! W = false (3);  W(1, 2) = true;
%! C = true (3);  C(1, 2) = C(2, 1) = false;
%! assert_refused (@() learn_dag (d, "candidates", C, "whitelist", W),
%!                 "learn_dag: the whitelist has the edge 1 -> 2, which the candidates exclude");
%! assert_refused (@() learn_dag (d, "candidates", C, "start", W),
%!                 "learn_dag: the start graph has the edge 1 -> 2, which the candidates exclude");
%! assert_refused (@() learn_dag (d, "candidates", [0 NaN 0; 0 0 0; 0 0 0]), "learn_dag: candidates must be a 3 x 3 logical matrix (one row and column per variable), or a whole number of at least 0 (candidates per node), not a double of size 3x3");
%! ## Complex entries and a vector are no graph; a number K takes each node's K candidate
%! ## parents (the sampler's choice), which with K = n - 1 leaves every pair.
%! assert_refused (@() learn_dag (d, "candidates", complex (true (3))), "learn_dag: candidates must be a 3 x 3 logical matrix (one row and column per variable), or a whole number of at least 0 (candidates per node), not a double of size 3x3");
%! assert_refused (@() learn_dag (d, "candidates", [1 2]), "learn_dag: candidates must be a 3 x 3 logical matrix (one row and column per variable), or a whole number of at least 0 (candidates per node), not a double of size 1x2");
%! assert_refused (@() learn_dag (d, "candidates", 1i), "learn_dag: candidates must be a 3 x 3 logical matrix (one row and column per variable), or a whole number of at least 0 (candidates per node), not the complex number 0+1i");
%! assert (learn_dag (d, "candidates", 2), learn_dag (d));
%! assert_refused (@() learn_dag (d, "candidates", {1}), "learn_dag: candidates must be a 3 x 3 logical matrix", "part");
