## [post, logZ] = brute_force_edge_posteriors (logWeights, maxParents)
## Edge posteriors by enumerating every order of the n nodes (n <= 6 or so): for each order the
## product over nodes of the sum of exp(weight) over the parent sets consistent with the order
## (at most maxParents parents), then the share of each edge. Sums are taken in log space with a
## max shift; nothing here uses the plug-ins.
function [post, logZ] = brute_force_edge_posteriors (logWeights, maxParents)
  n = columns (logWeights);
  orders = perms (1:n);
  nOrders = rows (orders);
  logOrder = zeros (nOrders, 1);
  ## logEdge(o, j, i): log of the weight of order o with node i's term restricted to parent
  ## sets holding j.
  logEdge = -Inf (nOrders, n, n);
  for o = 1:nOrders
    terms = zeros (1, n);
    edgeTerms = -Inf (n, n);
    for pos = 1:n
      i = orders(o, pos);
      before = orders(o, 1:pos-1);
      w = [];
      holds = false (n, 0);
      for s = 0:min (maxParents, numel (before))
        if (s == 0)
          subsets = zeros (1, 0);
        else
          subsets = nchoosek (before, s);
        endif
        for r = 1:rows (subsets)
          G = subsets(r, :);
          w(end+1) = logWeights(sum (2.^(G - 1)) + 1, i);
          h = false (n, 1);
          h(G) = true;
          holds(:, end+1) = h;
        endfor
      endfor
      terms(i) = logsumexp (w);
      for j = 1:n
        edgeTerms(j, i) = logsumexp (w(holds(j, :)));
      endfor
    endfor
    logOrder(o) = sum (terms);
    logEdge(o, :, :) = reshape (logOrder(o) - terms + edgeTerms, 1, n, n);
  endfor
  logZ = logsumexp (logOrder);
  post = zeros (n);
  for j = 1:n
    for i = 1:n
      post(j, i) = exp (logsumexp (logEdge(:, j, i)) - logZ);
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
