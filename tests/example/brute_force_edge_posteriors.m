## [post, logZ] = brute_force_edge_posteriors (logWeights, maxParents)
## Edge posteriors by enumerating every order of the n nodes (n <= 7 or so): for each order the
## product over nodes of the sum of exp(weight) over the parent sets consistent with the order
## (at most maxParents parents), then the share of each edge. The sum over the parent sets within
## each predecessor set is taken by listing them; sums are taken in log space with a max shift,
## and nothing here uses the plug-ins.
function [post, logZ] = brute_force_edge_posteriors (logWeights, maxParents)
  n = columns (logWeights);
  nSets = 2^n;
  masks = 0:nSets - 1;
  sizes = sum (dec2bin (masks, max (n, 1)) == "1", 2)';
  ## node(U + 1, i): log of the sum over parent sets G within U of exp(weight); edge(U + 1, i, j)
  ## the same over the sets that hold j.
  node = -Inf (nSets, n);
  edge = -Inf (nSets, n, n);
  for U = masks
    within = masks(bitand (masks, U) == masks & sizes <= maxParents);
    for i = find (! bitget (U, 1:n))
      w = logWeights(within + 1, i);
      node(U + 1, i) = logsumexp (w);
      for j = 1:n
        edge(U + 1, i, j) = logsumexp (w(logical (bitget (within, j))));
      endfor
    endfor
  endfor

  orders = perms (1:n);
  nOrders = rows (orders);
  ## The predecessors of the node at position p are the nodes at positions 1 .. p - 1.
  before = [zeros(nOrders, 1), cumsum(2 .^ (orders(:, 1:end-1) - 1), 2)];
  [~, position] = sort (orders, 2);
  pred = before(sub2ind (size (before), repmat ((1:nOrders)', 1, n), position));
  terms = node(sub2ind (size (node), pred + 1, repmat (1:n, nOrders, 1)));
  logOrder = sum (terms, 2);
  logZ = logsumexp (logOrder);
  post = zeros (n);
  for i = 1:n
    rest = logOrder - terms(:, i);
    for j = [1:i-1, i+1:n]
      post(j, i) = exp (logsumexp (rest + edge(sub2ind (size (edge), pred(:, i) + 1, ...
                                                        repmat (i, nOrders, 1), ...
                                                        repmat (j, nOrders, 1)))) - logZ);
    endfor
  endfor
endfunction

function s = logsumexp (x)
  x = x(:);
  m = max (x);
  if (isempty (x) || m == -Inf)
    s = -Inf;
  else
    s = m + log (sum (exp (x - m)));
  endif
endfunction
