## [codes, extensions] = all_dags (n)
## Every DAG on n nodes (n <= 5: 29,281 of them), each as a code whose bit (a-1)*n + (b-1) is
## the edge a -> b, and its number of linear extensions (orders of the nodes it agrees with).
## Each order p and each choice of forward edges between its positions gives a DAG that agrees
## with p, and each DAG that agrees with p arises once that way, so the number of times a code
## comes up is its number of linear extensions.
function [codes, extensions] = all_dags (n)
  [lo, hi] = find (triu (true (n), 1));
  nPairs = numel (lo);
  patterns = dec2bin (0:2^nPairs - 1, max (nPairs, 1))(:, end - nPairs + 1:end) == "1";
  orders = perms (1:n);
  all = zeros (rows (patterns) * rows (orders), 1);
  for k = 1:rows (orders)
    p = orders(k, :);
    bitValue = 2 .^ ((p(lo) - 1) * n + p(hi) - 1);
    all((k - 1) * rows (patterns) + (1:rows (patterns))) = patterns * bitValue(:);
  endfor
  [codes, ~, j] = unique (all);
  extensions = accumarray (j, 1);
endfunction
