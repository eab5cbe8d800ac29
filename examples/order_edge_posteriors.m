## [post, logZ, famPost] = order_edge_posteriors (logWeights)
## Exact posterior probability of every edge under an order-modular prior, by the dynamic
## programme over variable orders (forward and backward subset sums, combined per node).
##
## Argument:
##   logWeights  2^n x n table; logWeights(G + 1, i) is the log weight of node i having the
##               parent set with node mask G (bit j - 1 for node j): its score plus its log
##               prior. Parent sets that are not allowed (holding i, or too large) are -Inf.
## Result:
##   post     n x n; post(j, i) is the posterior probability of the edge j -> i
##   logZ     log of the normalising sum over all orders and all compatible graphs
##   famPost  2^n x n; famPost(G + 1, i) is the posterior probability that G is node i's
##            parent set (each column sums to 1)
##
## The quantities, each held as its logarithm:
##   alpha_i(U) = sum over G within U of w_i(G)           (the node term for predecessors U)
##   Z          = sum over orders of prod_i alpha_i(U_i)  (forwardOrderSums, last entry)
##   c_i(U)     = sum over orders in which exactly U precedes i of prod_{l ~= i} alpha_l(U_l)
##                                                        (combineOrderSums)
##   P(G_i = G) = w_i(G) * sum over U containing G of c_i(U) / Z
## and the edge j -> i collects the parent sets G that hold j. The sums over subsets and over
## supersets run one node at a time (n passes of pairLogSum over half the table each).
##
## Example:
##   w = family_weight_table (data, arity, 3, 1);
##   post = order_edge_posteriors (w);
##
## See also: family_weight_table, forwardOrderSums, backwardOrderSums,
## combineOrderSums, pairLogSum.
function [post, logZ, famPost] = order_edge_posteriors (logWeights)
  [nRows, n] = size (logWeights);
  if (nRows != 2^n)
    error ("order_edge_posteriors: the weight table has %d rows; %d nodes need 2^%d = %d", ...
           nRows, n, n, 2^n);
  endif
  masks = uint32 (0:nRows - 1)';
  ## withBit{b + 1}: rows whose mask holds node b; the same row less that node is 2^b above.
  withBit = arrayfun (@(b) find (bitget (masks, b + 1)), 0:n-1, "uniformoutput", false);

  alpha = logWeights;
  for i = 1:n
    for b = [0:i-2, i:n-1]
      hi = withBit{b + 1};
      lo = hi - 2^b;
      alpha(hi, i) = pairLogSum (alpha(hi, i), alpha(lo, i));
    endfor
  endfor

  left = forwardOrderSums (alpha);
  right = backwardOrderSums (alpha);
  logZ = left(end);

  famPost = zeros (nRows, n);
  for i = 1:n
    up = combineOrderSums (i - 1, left, right)(:);
    for b = [0:i-2, i:n-1]
      hi = withBit{b + 1};
      lo = hi - 2^b;
      up(lo) = pairLogSum (up(lo), up(hi));
    endfor
    famPost(:, i) = exp (logWeights(:, i) + up - logZ);
  endfor
  bits = double (cell2mat (arrayfun (@(b) bitget (masks, b), 1:n, "uniformoutput", false)));
  post = bits' * famPost;
endfunction
