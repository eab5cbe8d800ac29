## [scores, nFamilies] = bdeu_score_table (data, arity, maxParents, ess)
## BDeu scores of every node with every parent set of at most maxParents parents, from one count
## tree built over the data.
##
## Arguments:
##   data        nRecords x n matrix of values 1..arity
##   arity       1 x n arities
##   maxParents  largest parent set scored
##   ess         equivalent sample size of the BDeu prior
## Result:
##   scores      2^n x n table; scores(G + 1, i) is the score of node i with the parent set whose
##               node mask is G (bit j - 1 for node j). Sets that hold node i itself or more than
##               maxParents nodes are -Inf, so the table can be read as log weights directly.
##   nFamilies   how many families were scored
##
## The parent sets of each node are enumerated with extendParentSets, one other node at a time,
## dropping sets that grew beyond maxParents as the list grows.
##
## Example:
##   scores = bdeu_score_table (data, [2 3 2], 2, 1);
##
## See also: bdeu_family_score, order_edge_posteriors, hill_climb_dag.
function [scores, nFamilies] = bdeu_score_table (data, arity, maxParents, ess)
  n = columns (data);
  if (n > 20)
    error ("bdeu_score_table: %d variables would need a table of 2^%d rows; at most 20 fit", n, n);
  endif
  tree = growCountTree (data, arity);
  scores = -Inf (2^n, n);
  nFamilies = 0;
  for i = 1:n
    sets = uint32 (0);
    for other = [1:i-1, i+1:n]
      sets = extendParentSets (sets, other - 1);
      sets = sets(mask_popcount (sets) <= maxParents);
    endfor
    for G = sets
      parents = find (bitget (G, 1:n));
      scores(double (G) + 1, i) = bdeu_family_score (tree, i, parents, arity, ess);
    endfor
    nFamilies += numel (sets);
  endfor
endfunction
