## perNode = dagk.family_scores_of (dag, data, opts)
## Each node's family score under the graph dag (1 x n), in one familyScores call.
function perNode = family_scores_of (dag, data, opts)
  n = columns (data);
  counts = full (sum (dag, 1));
  parents = zeros (n, max ([counts, 0]));
  for j = find (counts)
    parents(j, 1:counts(j)) = find (dag(:, j))';
  endfor
  perNode = familyScores (data, opts.arity, (1:n)', parents, opts.score, opts.ess)';
endfunction
