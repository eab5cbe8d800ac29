## familyScores against a direct count with accumarray and gammaln, its invariances and its
## refusals.

%!function s = reference_score (data, arity, node, parents, kind, ess)
%!  r = arity(node);
%!  q = prod (arity(parents));
%!  if (isempty (parents))
%!    config = ones (rows (data), 1);
%!  else
%!    config = sub2ind ([arity(parents), 1], num2cell (double (data(:, parents)), 1){:});
%!  endif
%!  N = accumarray ([double(data(:, node)), config], 1, [r, q]);
%!  Nj = sum (N, 1);
%!  switch (kind)
%!    case "bdeu"
%!      a = ess / q;  b = a / r;
%!      s = sum (gammaln (a) - gammaln (a + Nj)) + sum (gammaln (b + N(:)) - gammaln (b));
%!    case "k2"
%!      s = sum (gammaln (r) - gammaln (r + Nj)) + sum (gammaln (1 + N(:)));
%!    case "bic"
%!      L = N .* log (N ./ Nj);
%!      s = sum (L(N > 0)) - 0.5 * log (rows (data)) * q * (r - 1);
%!  endswitch
%!endfunction

## Every score on families of every shape: values that never occur, no parents, padding zeros
## anywhere in a row, and data of an integer class.
%!test
%! rand ("state", 2);
%! arity = [2 3 4 2 3 1];
%! data = 1 + floor (rand (300, 6) .* arity);
%! data(:, 3) = min (data(:, 3), 3);   # value 4 of node 3 never occurs
%! families = {1, []; 3, [1 2]; 1, [5 2]; 2, [4 3 1]; 5, [1 2 3 4]; 4, 3; 6, [1 2]; 1, 6};
%! child = cell2mat (families(:, 1));
%! parents = zeros (rows (families), 5);
%! for f = 1:rows (families)
%!   p = families{f, 2};
%!   parents(f, end - numel (p) + 1:end) = p;   # padding first
%! endfor
%! for kind = {"bdeu", "k2", "bic"}
%!   for ess = [1 10]
%!     got = familyScores (uint8 (data), arity, child, parents, kind{1}, ess);
%!     assert (size (got), [rows(families), 1]);
%!     for f = 1:rows (families)
%!       want = reference_score (data, arity, families{f, :}, kind{1}, ess);
%!       assert (got(f), want, 1e-10 * abs (want));
%!     endfor
%!   endfor
%! endfor

## Many configurations and few records (the sorted path) give the same as the direct count.
%!test
%! rand ("state", 4);
%! arity = [7 9 8 9 7 8];
%! data = 1 + floor (rand (40, 6) .* arity);
%! got = familyScores (data, arity, [1; 2], [2 3 4 5 6; 1 3 4 5 0], "bdeu", 1);
%! assert (got(1), reference_score (data, arity, 1, 2:6, "bdeu", 1), 1e-10 * abs (got(1)));
%! assert (got(2), reference_score (data, arity, 2, [1 3 4 5], "bdeu", 1), 1e-10 * abs (got(2)));

## The order of the parents changes no bit, nor does the number of families in the call.
%!test
%! rand ("state", 5);
%! arity = [3 2 4 2 3];
%! data = 1 + floor (rand (1000, 5) .* arity);
%! P = perms ([2 3 4 5]);
%! got = familyScores (data, arity, ones (rows (P), 1), P, "bdeu", 1);
%! assert (all (got == got(1)));
%! alone = familyScores (data, arity, 1, [5 4 3 2], "bdeu", 1);
%! assert (alone == got(1));

## One thread and all threads give the same bits: a child octave-cli scores the same families
## with OMP_NUM_THREADS=1.
%!test
%! rand ("state", 6);
%! arity = [2 3 2 4 3 2 2 3];
%! data = 1 + floor (rand (3000, 8) .* arity);
%! child = repmat ((1:8)', 250, 1);   # enough work for several threads
%! parents = floor (rand (2000, 3) * 9);
%! for f = 1:2000   # a valid row: distinct nonzero parents other than the child
%!   p = parents(f, :);
%!   p(p == child(f)) = 0;
%!   [~, first] = unique (p, "first");
%!   keep = false (1, 3);  keep(first) = true;
%!   p(! keep) = 0;
%!   parents(f, :) = p;
%! endfor
%! file = [tempname() ".mat"];
%! save ("-binary", file, "data", "arity", "child", "parents");
%! unwind_protect
%!   here = familyScores (data, arity, child, parents, "bdeu", 1);
%!   cmd = sprintf (["OMP_NUM_THREADS=1 '%s' --norc --quiet --eval \"addpath('%s'); load('%s'); " ...
%!                   "s = familyScores (data, arity, child, parents, 'bdeu', 1); save('-binary', '%s', 's');\""],
%!                  fullfile (OCTAVE_HOME (), "bin", "octave-cli"), getenv ("DAGK_MEX_DIR"), file, file);
%!   [status, out] = system (cmd);
%!   assert (status, 0, out);
%!   one = load (file).s;
%!   assert (isequal (one, here));
%! unwind_protect_cleanup
%!   delete (file);
%! end_unwind_protect

## BDeu is score equivalent: reversing a covered edge leaves the network score unchanged, so
## a -> b and b -> a score the same, and so do the two orientations of a chain of three.
%!test
%! rand ("state", 9);
%! arity = [3 2 4];
%! data = 1 + floor (rand (500, 3) .* arity);
%! data(1:300, 2) = 1 + (data(1:300, 1) > 1);
%! s = @(node, parents) familyScores (data, arity, node, parents, "bdeu", 3);
%! assert (s(1, 0) + s(2, 1), s(2, 0) + s(1, 2), 1e-9);
%! assert (s(1, 0) + s(2, 1) + s(3, 2), s(3, 0) + s(2, 3) + s(1, 2), 1e-9);

## No records, no families, no parents at all.
%!assert (familyScores (zeros (0, 3), [2 2 2], [1; 2], [2; 3], "bic", 1), [0; 0])
%!assert (size (familyScores ([1 2], [2 2], zeros (0, 1), zeros (0, 2), "bdeu", 1)), [0 1])
%!assert (familyScores ([1 1; 2 1], [2 1], [1; 2], [], "k2"), [gammaln(2) - gammaln(4) + 0; 0], 1e-12)

## Refusals name what is wrong.
%!error <Usage: scores = familyScores> familyScores ([1 2], [2 2], 1, 0)
%!error <data\(2,1\) is 3; the values of column 1 must be whole numbers 1..2> familyScores ([1 1; 3 1], [2 2], 1, 2, "bdeu", 1)
%!error <data\(1,2\) is 1.5> familyScores ([1 1.5], [2 2], 1, 2, "bdeu", 1)
%!error <data\(1,1\) is NaN> familyScores ([NaN 1], [2 2], 1, 2, "bdeu", 1)
%!error <data\(1,1\) is 0> familyScores (int8 ([0 1]), [2 2], 1, 2, "bdeu", 1)
%!error <arities has 3 elements; data has 2 columns> familyScores ([1 1], [2 2 2], 1, 2, "bdeu", 1)
%!error <arities\(2\) is 0> familyScores ([1 1], [2 0], 1, 2, "bdeu", 1)
%!error <child\(2\) is 3; it must be a node number 1..2> familyScores ([1 1], [2 2], [1; 3], [2; 1], "bdeu", 1)
%!error <parents\(1,1\) is 2.5> familyScores ([1 1], [2 2], 1, 2.5, "bdeu", 1)
%!error <parents row 1 lists node 1, the family's child> familyScores ([1 1], [2 2], 1, 1, "bdeu", 1)
%!error <parents row 1 lists node 2 twice> familyScores ([1 1 1], [2 2 2], 1, [2 0 2], "bdeu", 1)
%!error <parents has 1 rows; child names 2 families> familyScores ([1 1], [2 2], [1; 2], 2, "bdeu", 1)
%!error <score must be "bdeu", "k2" or "bic", not "aic"> familyScores ([1 1], [2 2], 1, 2, "aic", 1)
%!error <score must be> familyScores ([1 1], [2 2], 1, 2, 3, 1)
%!error <ess is 0; it must be a positive finite number> familyScores ([1 1], [2 2], 1, 2, "bdeu", 0)
%!error <ess is Inf> familyScores ([1 1], [2 2], 1, 2, "bdeu", Inf)
%!error <data must be a numeric array> familyScores ({1}, 2, 1, 0, "bdeu", 1)
%!error <not sparse> familyScores (sparse ([1 1]), [2 2], 1, 2, "bdeu", 1)
%!error <data must be real, not complex> familyScores (complex ([1 1], [0 1]), [2 2], 1, 2, "bdeu", 1)
%!error <parents must be real> familyScores ([1 1], [2 2], 1, complex (2, 1), "bdeu", 1)
