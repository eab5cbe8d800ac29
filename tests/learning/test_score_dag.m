## score_dag against a direct count with accumarray and gammaln, score equivalence, no parent
## limit, and its refusals.

%!function s = reference_bdeu (data, arity, dag, ess)
%!  s = 0;
%!  for node = 1:columns (data)
%!    parents = find (dag(:, node))';
%!    r = arity(node);
%!    q = prod (arity(parents));
%!    if (isempty (parents))
%!      config = ones (rows (data), 1);
%!    else
%!      config = sub2ind ([arity(parents), 1], num2cell (data(:, parents), 1){:});
%!    endif
%!    N = accumarray ([data(:, node), config], 1, [r, q]);
%!    a = ess / q;  b = a / r;
%!    s += sum (gammaln (a) - gammaln (a + sum (N, 1))) + sum (gammaln (b + N(:)) - gammaln (b));
%!  endfor
%!endfunction

## A graph with a node of five parents (beyond the search's default limit), values that never
## occur, an arity given larger than the data shows.
%!test
%! rand ("state", 3);
%! arity = [2 3 2 4 2 3];
%! data = 1 + floor (rand (400, 6) .* arity);
%! data(:, 4) = min (data(:, 4), 3);
%! dag = false (6);
%! dag([1 2 3 4 5], 6) = true;
%! dag(1, 2) = dag(2, 3) = true;
%! for ess = [1 7]
%!   [total, perNode] = score_dag (dag, data, "arity", arity, "ess", ess);
%!   want = reference_bdeu (data, arity, dag, ess);
%!   assert (total, want, 1e-10 * abs (want));
%!   assert (size (perNode), [1 6]);
%!   assert (sum (perNode), total, 1e-12 * abs (total));
%! endfor

## Markov-equivalent graphs score the same under BDeu (not under K2); the default arity is the
## largest value of each column.
%!test
%! rand ("state", 8);
%! a = 1 + (rand (1000, 1) < 0.3);
%! b = 1 + (rand (1000, 1) < 0.2 + 0.6 * (a == 2)) + (rand (1000, 1) < 0.1);
%! c = 1 + (rand (1000, 1) < 0.1 + 0.7 * (b > 1));
%! data = [a b c];
%! chain = logical ([0 1 0; 0 0 1; 0 0 0]);
%! fork = logical ([0 0 0; 1 0 1; 0 0 0]);
%! assert (score_dag (chain, data), score_dag (chain', data), 1e-9);
%! assert (score_dag (chain, data), score_dag (fork, data), 1e-9);
%! assert (abs (score_dag (chain, data, "score", "k2") - score_dag (chain', data, "score", "k2")) > 1e-6);
%! assert (score_dag (chain, data), score_dag (chain, data, "arity", [2 3 2]));

%!error <score_dag: dag has a cycle: 1 -. 2 -. 3 -. 1> score_dag ([0 1 0; 0 0 1; 1 0 0], [1 1 1; 2 2 2])
%!error <score_dag: dag must be 2 x 2> score_dag (zeros (3), [1 1; 2 2])
%!error <score_dag: option "max_parents" does not exist> score_dag (zeros (2), [1 1; 2 2], "max_parents", 2)
%!error <score_dag: data\(1,1\) is 2.5> score_dag (zeros (2), [2.5 1; 2 2])
%!error <Invalid call> score_dag (zeros (2))
