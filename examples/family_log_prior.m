## logPrior = family_log_prior (n, maxParents)
## The modular structure prior used with the order-space sums: for node i, every parent set G of
## at most maxParents other nodes gets the weight 1 / C(n - 1, |G|), so that every parent-set
## size is a priori equally likely; the order prior is uniform.
##
## Result: a 2^n x n table of log weights laid out like the score table of bdeu_score_table
## (row G + 1 for the node mask G); sets holding the node itself or too many nodes are -Inf.
## Add it to the scores to get the log weights that order_edge_posteriors takes.
##
## See also: bdeu_score_table, order_edge_posteriors.
function logPrior = family_log_prior (n, maxParents)
  sizes = mask_popcount (uint32 (0:2^n - 1)');
  logPrior = -Inf (2^n, n);
  for i = 1:n
    ok = sizes <= maxParents & ! bitget (uint32 (0:2^n - 1)', i);
    logPrior(ok, i) = -arrayfun (@(s) log (nchoosek (n - 1, s)), sizes(ok));
  endfor
endfunction
