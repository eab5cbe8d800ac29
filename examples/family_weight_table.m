## [w, nFamilies] = family_weight_table (data, arity, maxParents, ess)
## The log weights that order_edge_posteriors takes: for every node and every parent set of at
## most maxParents other nodes, the BDeu score of the family plus the log of the modular prior
## 1 / C(n - 1, |G|) (every parent-set size equally likely a priori).
##
## Result: a 2^n x n table, w(G + 1, i) for node i and the parent set whose node mask is G (bit
## j - 1 for node j); -Inf where G holds i or more than maxParents nodes. nFamilies is the number
## of families scored. The parent sets come from extendParentSets, the scores from one
## familyScores call; the table has 2^n rows, so this is for the small networks that the sums
## over all orders can take anyway.
##
## Example:
##   post = order_edge_posteriors (family_weight_table (data, [2 3 2], 2, 1));
##
## See also: order_edge_posteriors, familyScores, extendParentSets.
function [w, nFamilies] = family_weight_table (data, arity, maxParents, ess)
  n = columns (data);
  if (n > 20)
    error ("family_weight_table: %d variables would need a table of 2^%d rows; at most 20 fit", n, n);
  endif
  child = cell (n, 1);
  masks = cell (n, 1);
  for i = 1:n
    sets = uint32 (0);
    for other = [1:i-1, i+1:n]
      sets = extendParentSets (sets, other - 1);
      sets = sets(mask_popcount (sets) <= maxParents);
    endfor
    masks{i} = double (sets(:));
    child{i} = repmat (i, numel (sets), 1);
  endfor
  masks = vertcat (masks{:});
  child = vertcat (child{:});
  bits = logical (bitget (repmat (masks, 1, n), repmat (1:n, numel (masks), 1)));
  width = max ([sum(bits, 2); 0]);
  parents = zeros (numel (masks), width);
  for f = 1:numel (masks)
    p = find (bits(f, :));
    parents(f, 1:numel (p)) = p;
  endfor
  scores = familyScores (data, arity, child, parents, "bdeu", ess);
  sizes = sum (bits, 2);
  logPrior = -arrayfun (@(s) log (nchoosek (n - 1, s)), sizes);
  w = -Inf (2^n, n);
  w(sub2ind (size (w), masks + 1, child)) = scores + logPrior;
  nFamilies = numel (masks);
endfunction
