## counts = network.family_counts (dag, X, arity)
## The counts each table of a network is fitted from: counts{i}(k, c) is the number of records of
## X (records x n, state numbers, NaN for a gap) in which node i has state k and its parents
## (increasing node order) the configuration c, over the records in which its family has no
## gap; shaped [arity(i), arity of each parent], as the table. fit_cpts counts its records with
## it, and EM the complete families it starts from.
function counts = family_counts (dag, X, arity)
  ## Records x nodes of configurations are made for about this many entries at a time.
  kEntriesAtOnce = 2^22;
  [N, n] = size (X);
  arity = double (arity(:)');
  [pr, pc] = find (dag);
  pr = pr(:)';
  pc = pc(:)';
  np = accumarray (pc(:), 1, [n 1])';
  paFirst = cumsum ([1, np]);
  ## The column a record picks in node i's table: 1 + (its parents' states - 1) times their
  ## strides (the first parent fastest), for all nodes by one product with a sparse matrix.
  q = ones (1, n);
  stride = ones (1, numel (pr));
  for k = 1:max ([np, 0])
    at = find (np >= k);
    stride(paFirst(at) + k - 1) = q(at);
    q(at) .*= arity(pr(paFirst(at) + k - 1));
  endfor
  base = cumsum ([0, arity .* q]);
  W = sparse (pr, pc, stride, n, n);
  gaps = isnan (X);
  anyGap = any (gaps(:));
  if (anyGap)
    family = sparse (pr, pc, 1, n, n);
  endif
  X0 = double (X);
  if (anyGap)
    X0(gaps) = 1;
  endif
  total = zeros (base(end), 1);
  per = max (1, floor (kEntriesAtOnce / max (N, 1)));
  for from = 1:per:n
    cols = from:min (n, from + per - 1);
    config = 1 + (X0 - 1) * W(:, cols);
    at = X0(:, cols) + arity(cols) .* (config - 1) + base(cols);
    if (anyGap)
      at = at(! (gaps(:, cols) | (double (gaps) * family(:, cols)) > 0));
    endif
    total += accumarray (at(:), 1, [base(end) 1]);
  endfor
  counts = cell (1, n);
  for i = 1:n
    counts{i} = reshape (total(base(i) + 1:base(i + 1)), [arity(i), arity(pr(paFirst(i):paFirst(i + 1) - 1)), 1]);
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
