## [rank, order] = dagk.column_keys (data, arity)
## A rank per column of the records taken from the column's values alone, for the learners to
## break exact ties by, so that a permutation of the columns breaks them the same way: rank(j) is
## column j's place (1..n) and order its inverse, the columns in rank order (data(:, order) is
## the same matrix for every permutation of distinct columns).
##
## Columns are ordered by their arity, then their counts of each value, largest first, then
## their pattern (the values renamed in the order they first occur, so that a column and a
## relabelled copy of it share a pattern), then their values as given, then, for columns equal
## value for value, their column number. Patterns and values are compared by two hashes
## each (sums weighted per record, modulo primes below 2^21, exact in doubles); two different columns could
## only share all four hashes by a collision of about one in 2^80, which would leave their order
## to their column numbers. Time O(records x columns), memory O(records) beyond the data.
function [rank, order] = column_keys (data, arity)
  [N, n] = size (data);
  arity = double (arity(:))';
  top = max ([arity, 1]);
  kPrimes = [2097143, 2097133];
  kMix = [1103515, 1664525; 1013904, 2249247];
  ## With the records in shards over the processes of an MPI job (mpiShards), each process
  ## holds a block: the keys are those of all the blocks in rank order, the same on every
  ## process and the same as one process holding every record would find (counts and the sums
  ## of whole numbers add up exactly, first records by their place in the whole).
  sharded = mpiShards ();
  offset = 0;
  total = N;
  if (sharded)
    sizes = cell2mat (mpiGather (N));
    me = mpiInfo ();
    offset = sum (sizes(1:me));
    total = sum (sizes);
  endif
  i = offset + (1:N)';
  ## A weight per record below 2^21 that no short linear relation between rows repeats; a
  ## sum of N values up to top times such weights is exact in a double below 2^53.
  exact = total * top * 2^21 < flintmax ();
  weights = zeros (N, 2);
  for h = 1:2
    p = kPrimes(h);
    r = mod (i, p);
    weights(:, h) = 1 + mod (mod (r .* r, p) * kMix(1, h) + r * kMix(2, h), p - 1);
  endfor
  counts = zeros (n, top);
  first = zeros (top, n);
  for j = 1:n
    v = double (data(:, j));
    counts(j, :) = accumarray (v, 1, [top, 1])';
    first(:, j) = accumarray (v, i, [top, 1], @min, total + 1);
  endfor
  if (sharded)
    counts = mpiSum (counts);
    first = min (cat (3, mpiGather (first){:}), [], 3);
  endif
  counts = sort (counts, 2, "descend");
  sums = zeros (n, 4);
  for j = 1:n
    if (N == 0)
      continue;
    endif
    v = double (data(:, j));
    ## The pattern: value k renamed by the place of its first record among the values' first.
    [~, byFirst] = sort (first(:, j));
    name = zeros (top, 1);
    name(byFirst) = 1:top;
    ## Every partial sum is a whole number below 2^53: the same in any order of summing (with
    ## more records, each term is first taken modulo its prime).
    if (exact)
      s = [name(v), v]' * weights;
    else
      s = [sum(mod(name(v) .* weights, kPrimes)); sum(mod(v .* weights, kPrimes))];
    endif
    sums(j, :) = reshape (s', 1, []);
  endfor
  if (sharded)
    sums = mpiSum (sums);
  endif
  hashes = mod (sums, [kPrimes, kPrimes]);
  ## Sort by arity ascending, counts descending (negated), then the hashes and the column.
  [~, order] = sortrows ([arity', -counts, hashes, (1:n)']);
  order = order';
  rank = zeros (1, n);
  rank(order) = 1:n;
endfunction

%!test
%! ## The ranks follow the columns under any permutation; copies that differ only in their
%! ## labels are told apart, equal columns go by their number.
%! rand ("seed", 1);
%! x = 1 + floor (3 * rand (200, 1));
%! y = 1 + (rand (200, 1) < 0.3);
%! relabel = [2 3 1];
%! z = 1 + floor (3 * rand (200, 1));
%! data = [x, y, relabel(x)', x, z];
%! arity = [3 2 3 3 3];
%! [rank, order0] = dagk.column_keys (data, arity);
%! assert (sort (rank), 1:5);
%! assert (rank(2), 1);                          # arity 2 first
%! for seed = 1:5
%!   rand ("seed", seed);
%!   p = randperm (5);
%!   [rp, order] = dagk.column_keys (data(:, p), arity(p));
%!   ## The columns in rank order are the same matrix whatever the file's order.
%!   assert (data(:, p)(:, order), data(:, order0));
%!   ## Columns 1 and 4 are equal: between them the lower column number of the file wins.
%!   q = find (ismember (p, [1 4]));
%!   assert (rp(q(1)) < rp(q(2)));
%!   keep = ! ismember (p, [1 4]);
%!   assert (rp(keep), rank(p(keep)));
%! endfor

%!test
%! ## No records, one column, a column of one value: ranks all the same.
%! assert (dagk.column_keys (zeros (0, 3), [2 2 2]), [1 2 3]);
%! assert (dagk.column_keys (ones (4, 1), 1), 1);
%! [r, o] = dagk.column_keys (uint8 ([1 2; 1 1; 1 2]), [1 2]);
%! assert ([r; o], [1 2; 1 2]);
