## BDeu family scores from the count tree against a direct count with accumarray and gammaln,
## and the layout of the score table.
%!shared examples
%! examples = fullfile (getenv ("DAGK_SOURCE_DIR"), "examples");
%! addpath (examples);

%!function s = reference_bdeu (data, arity, node, parents, ess)
%!  r = arity(node);
%!  q = prod (arity(parents));
%!  if (isempty (parents))
%!    config = ones (rows (data), 1);
%!  else
%!    config = sub2ind ([arity(parents), 1], num2cell (data(:, parents), 1){:});
%!  endif
%!  N = accumarray ([data(:, node), config], 1, [r, q]);
%!  a = ess / q;
%!  b = a / r;
%!  s = sum (gammaln (a) - gammaln (a + sum (N, 1))) + sum (gammaln (b + N(:)) - gammaln (b));
%!endfunction

## Families in every order of node and parents (queryCountTree needs them sorted), values that
## never occur, and the empty parent set.
%!test
%! rand ("state", 2);
%! arity = [2 3 4 2 3];
%! data = 1 + floor (rand (300, 5) .* arity);
%! data(:, 3) = min (data(:, 3), 3);   # value 4 of node 3 never occurs
%! tree = growCountTree (data, arity);
%! families = {1, []; 3, [1 2]; 1, [5 2]; 2, [4 3 1]; 5, [1 2 3 4]; 4, 3};
%! for ess = [1 10]
%!   for f = 1:rows (families)
%!     [node, parents] = families{f, :};
%!     got = bdeu_family_score (tree, node, parents, arity, ess);
%!     want = reference_bdeu (data, arity, node, parents, ess);
%!     assert (got, want, 1e-10 * abs (want));
%!   endfor
%! endfor

## BDeu is score equivalent: a -> b and b -> a score the same, and so do the two orientations of
## a chain of three. A table permuted the wrong way round breaks this.
%!test
%! rand ("state", 9);
%! arity = [3 2 4];
%! data = 1 + floor (rand (500, 3) .* arity);
%! data(1:300, 2) = 1 + (data(1:300, 1) > 1);
%! tree = growCountTree (data, arity);
%! s = @(node, parents) bdeu_family_score (tree, node, parents, arity, 1);
%! assert (s(1, []) + s(2, 1), s(2, []) + s(1, 2), 1e-9);
%! assert (s(1, []) + s(3, 1), s(3, []) + s(1, 3), 1e-9);
%! assert (s(1, []) + s(2, 1) + s(3, 2), s(3, []) + s(2, 3) + s(1, 2), 1e-9);

## The table holds a score exactly where the parent set is allowed.
%!test
%! rand ("state", 4);
%! arity = [2 2 3 2];
%! data = 1 + floor (rand (100, 4) .* arity);
%! [scores, nFamilies] = bdeu_score_table (data, arity, 2, 1);
%! assert (size (scores), [16 4]);
%! assert (nFamilies, 4 * (1 + 3 + 3));
%! masks = uint32 (0:15)';
%! for i = 1:4
%!   allowed = mask_popcount (masks) <= 2 & ! bitget (masks, i);
%!   assert (isfinite (scores(:, i)), allowed);
%! endfor
%! tree = growCountTree (data, arity);
%! assert (scores(1 + 1 + 8, 2), bdeu_family_score (tree, 2, [1 4], arity, 1));

%!test
%! assert (mask_popcount (uint32 ([0 1 6 255 2^31 2^32-1])), [0 1 2 8 1 32]);
