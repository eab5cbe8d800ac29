## Exact edge posteriors of the worked example against a brute force over every order of the
## nodes (brute_force_edge_posteriors), on networks small enough to enumerate.
%!shared examples
%! examples = fullfile (getenv ("DAGK_SOURCE_DIR"), "examples");
%! addpath (examples);

## BDeu weights with the modular prior, from records of a random small network.
%!test
%! rand ("state", 11);
%! cases = [3 1; 4 2; 5 2; 6 3];   # n, maxParents
%! for c = 1:rows (cases)
%!   n = cases(c, 1);
%!   k = cases(c, 2);
%!   arity = 2 + (rand (1, n) > 0.5);
%!   data = 1 + floor (rand (400, n) .* arity);
%!   ## Make some columns depend on others so that the posteriors are not all alike.
%!   for i = 2:n
%!     copy = rand (400, 1) < 0.6;
%!     data(copy, i) = min (data(copy, i - 1), arity(i));
%!   endfor
%!   w = family_weight_table (data, arity, k, 1);
%!   [post, logZ, famPost] = order_edge_posteriors (w);
%!   [ref, refZ] = brute_force_edge_posteriors (w, k);
%!   assert (post, ref, 1e-9);
%!   assert (logZ, refZ, 1e-9 * abs (refZ));
%!   assert (sum (famPost, 1), ones (1, n), 1e-9);
%!   assert (diag (post), zeros (n, 1));
%! endfor

## Random weights of any size, with parent sets left out at random: the programme must not
## depend on the weights being BDeu scores.
%!test
%! randn ("state", 5);
%! rand ("state", 5);
%! for n = [2 4 6 7]
%!   k = min (n - 1, 4);
%!   w = 3 * randn (2^n, n);
%!   w(rand (2^n, n) < 0.2) = -Inf;
%!   w(1, :) = randn (1, n);   # the empty set stays allowed, so every order has a weight
%!   w(mask_popcount (0:2^n - 1) > k, :) = -Inf;
%!   for i = 1:n
%!     w(logical (bitget (0:2^n - 1, i)), i) = -Inf;
%!   endfor
%!   [post, logZ] = order_edge_posteriors (w);
%!   [ref, refZ] = brute_force_edge_posteriors (w, k);
%!   assert (post, ref, 1e-9);
%!   assert (logZ, refZ, 1e-9 * max (1, abs (refZ)));
%! endfor

## A single node has no edges, and the only order weighs what its empty parent set weighs.
%!test
%! [post, logZ, famPost] = order_edge_posteriors ([-2.5; -Inf]);
%! assert (post, 0);
%! assert (logZ, -2.5);
%! assert (famPost, [1; 0]);

## Two nodes whose data are copies of each other: the edge is certain to be there, and its
## direction is a toss-up since BDeu gives both directions the same score.
%!test
%! data = repmat ([1; 2; 2; 1; 2; 1; 1; 2], 20, 2);
%! w = family_weight_table (data, [2 2], 1, 1);
%! post = order_edge_posteriors (w);
%! assert (post(1, 2) + post(2, 1), 1, 1e-12);
%! assert (post(1, 2), 0.5, 1e-12);

%!error <weight table has 3 rows> order_edge_posteriors (zeros (3, 2))

## The weight table: a finite weight exactly where the parent set is allowed, the score plus the
## prior's log there.
%!test
%! rand ("state", 4);
%! arity = [2 2 3 2];
%! data = 1 + floor (rand (100, 4) .* arity);
%! [w, nFamilies] = family_weight_table (data, arity, 2, 1);
%! assert (size (w), [16 4]);
%! assert (nFamilies, 4 * (1 + 3 + 3));
%! masks = uint32 (0:15)';
%! for i = 1:4
%!   allowed = mask_popcount (masks) <= 2 & ! bitget (masks, i);
%!   assert (isfinite (w(:, i)), allowed);
%! endfor
%! want = familyScores (data, arity, 2, [1 4], "bdeu", 1) - log (nchoosek (3, 2));
%! assert (w(1 + 1 + 8, 2), want, 1e-12 * abs (want));

%!assert (mask_popcount (uint32 ([0 1 6 255 2^31 2^32-1])), [0 1 2 8 1 32])
