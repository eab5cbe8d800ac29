## s = bdeu_family_score (tree, node, parents, arity, ess)
## BDeu log marginal likelihood of one family (a node and its parent set), from the joint counts
## that queryCountTree reads out of a count tree.
##
## Arguments:
##   tree     handle returned by growCountTree over the data
##   node     1-based node number
##   parents  1-based parent numbers, any order (empty for no parents)
##   arity    arities of all variables, as the tree was built with
##   ess      equivalent sample size of the BDeu prior (for example 1)
## Result: the score, a log-space value.
##
## With r = arity(node), q = the number of parent configurations, N_jk the number of records
## with parent configuration j and node value k and N_j their sum over k:
##   score = sum_j [lgamma(ess/q) - lgamma(ess/q + N_j)]
##         + sum_jk [lgamma(ess/(q r) + N_jk) - lgamma(ess/(q r))]
## Configurations that never occur add zero, so the sum runs over the whole table.
##
## queryCountTree needs its variables in increasing order: the family is sorted for the query and
## the table is permuted afterwards so that the node's own dimension comes first.
##
## Example:
##   t = growCountTree (data, arity);
##   s = bdeu_family_score (t, 3, [1 2], arity, 1);
##
## See also: bdeu_score_table, growCountTree, queryCountTree, logGammaFn.
function s = bdeu_family_score (tree, node, parents, arity, ess)
  [family, order] = sort ([node, parents(:)']);
  counts = queryCountTree (tree, family, arity(family));
  counts = reshape (counts, [arity(family), 1]);
  ## Back to the caller's order, the node's own dimension first: dimension d of the result is
  ## the one where the d-th family member landed in the sort.
  back(order) = 1:numel (family);
  counts = permute (counts, [back, numel(family) + 1]);
  r = arity(node);
  counts = reshape (counts, r, []);
  q = columns (counts);
  aq = ess / q;
  aqr = aq / r;
  lg = logGammaFn ([aq; aqr; aq + sum(counts, 1)(:); aqr + counts(:)]);
  s = q * lg(1) - sum (lg(3:2+q)) + sum (lg(3+q:end)) - numel (counts) * lg(2);
endfunction
