## cpt = network.bdeu_tables (counts, arity, ess)
## The posterior mean of each table under the BDeu prior, from the (expected) counts of its
## family: counts{i} is node i's table of counts, r = arity(i) rows (its states) by q
## configurations of its parents in any shape of r x q entries, and
##   cpt{i}(k, c) = (N(k, c) + ess / (r q)) / (sum over k of N(k, c) + ess / q),
## shaped as counts{i}. fit_cpts makes its tables with it, and EM each iteration's.
function cpt = bdeu_tables (counts, arity, ess)
  cpt = counts;
  n = numel (counts);
  if (n == 0)
    return;
  endif
  arity = double (arity(1:n));
  arity = arity(:)';
  sizes = cellfun ("numel", counts(:)');
  q = sizes ./ arity;
  values = cellfun (@(c) double (c(:)), counts, "uniformoutput", false);
  values = vertcat (values{:});
  first = cumsum ([0, sizes]);
  ## The tables of r states a group at a time: the same operations on each entry as on each
  ## table alone.
  for r = unique (arity)
    at = find (arity == r);
    idx = repelem (first(at), sizes(at)) + (1:sum (sizes(at))) - repelem (cumsum ([0, sizes(at)(1:end-1)]), sizes(at));
    c = reshape (values(idx), r, []);
    colSum = sum (c, 1);
    t = (c + repelem (ess ./ (r * q(at)), q(at))) ./ (colSum + repelem (ess ./ q(at), q(at)));
    ## A configuration of the parents no record has: uniform for any ess, also where ess / (r q)
    ## rounds to 0 (a tiny ess) and the formula would give 0 / 0.
    t(:, colSum == 0) = 1 / r;
    values(idx) = t(:);
  endfor
  for i = 1:n
    cpt{i} = reshape (values(first(i) + 1:first(i + 1)), size (counts{i}));
  endfor
endfunction

%!test
%! ## Node 1 of 2 states without parents, node 2 of 3 states under two parents of 2 states.
%! counts = {[3; 1], reshape(0:11, [3 2 2])};
%! cpt = network.bdeu_tables (counts, [2 3], 2);
%! assert (cpt{1}, [3 + 1; 1 + 1] / (4 + 2), eps);
%! c = reshape (0:11, 3, 4);
%! assert (cpt{2}, reshape ((c + 2 / 12) ./ (sum (c, 1) + 2 / 4), [3 2 2]), eps);
%! assert (size (cpt{2}), [3 2 2]);
%! assert (sum (reshape (cpt{2}, 3, []), 1), ones (1, 4), 4 * eps);
%! assert (network.bdeu_tables ({zeros(2, 3)}, 2, 1), {0.5 * ones(2, 3)});
%! assert (network.bdeu_tables ({zeros(2, 3)}, 2, 5e-324), {0.5 * ones(2, 3)});
