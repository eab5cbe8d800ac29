## counts = network.family_counts (dag, X, arity)
## The counts each table of a network is fitted from: counts{i}(k, c) is the number of records of
## X (records x n, state numbers, NaN for a gap) in which node i has state k and its parents
## (increasing node order) the configuration c, over the records in which its family has no
## gap; shaped [arity(i), arity of each parent], as the table. fit_cpts counts its records with
## it, and EM the complete families it starts from.
function counts = family_counts (dag, X, arity)
  n = columns (X);
  gaps = any (isnan (X(:)));
  counts = cell (1, n);
  for i = 1:n
    pa = find (dag(:, i))';
    whole = ":";
    if (gaps)
      whole = all (! isnan (X(:, [i, pa])), 2);
    endif
    config = dagk.config_index (X(whole, pa), arity(pa));
    counts{i} = reshape (accumarray ([double(X(whole, i)), config], 1, [arity(i), prod(arity(pa))]),
                         [arity(i), arity(pa), 1]);
  endfor
endfunction

%!test
%! ## 1 -> 2 over four records, one with a gap in node 2: node 1 counts all four.
%! X = [1 1; 1 2; 2 1; 2 NaN];
%! counts = network.family_counts (logical ([0 1; 0 0]), X, [2 3]);
%! assert (counts{1}, [2; 2]);
%! assert (counts{2}, [1 1; 1 0; 0 0]);
%! counts = network.family_counts (false (2), zeros (0, 2), [2 2]);
%! assert (counts, {[0; 0], [0; 0]});
%! counts = network.family_counts (logical ([0 0 1; 0 0 1; 0 0 0]), logical ([1 1 1; 1 0 1]) + 1, [2 2 2]);
%! assert (size (counts{3}), [2 2 2]);
%! assert (counts{3}(2, 2, 2) + counts{3}(2, 2, 1), 2);
