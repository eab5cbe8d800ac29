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

%!test
%! data = [1 1 2; 2 2 2; 2 2 1; 1 1 1];
%! opts = struct ("arity", [2 2 2], "score", "k2", "ess", 1);
%! dag = logical ([0 0 1; 0 0 1; 0 0 0]);
%! want = familyScores (data, [2 2 2], (1:3)', [0 0; 0 0; 1 2], "k2", 1)';
%! assert (dagk.family_scores_of (dag, data, opts), want);
%! assert (dagk.family_scores_of (sparse (dag), data, opts), want);
%! assert (size (dagk.family_scores_of (false (3), data, opts)), [1 3]);
