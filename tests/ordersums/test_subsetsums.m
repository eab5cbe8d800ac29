## forwardOrderSums, backwardOrderSums and combineOrderSums: the worked values bit for bit, the
## meaning checked by brute force over all orderings, and the refusals.

%!function v = logSumExp (x)
%!  m = max (x);
%!  if (m == -Inf)
%!    v = -Inf;
%!  else
%!    v = m + log (sum (exp (x - m)));
%!  endif
%!endfunction

%!function [left, right] = bruteOrderSums (alpha)
%!  ## Over every ordering of every subset S: forward places S first, backward after every other
%!  ## node; each node's term is taken at the set of nodes before it.
%!  n = columns (alpha);  full = 2^n - 1;
%!  left = zeros (2^n, 1);  right = zeros (2^n, 1);
%!  for S = 1:full
%!    P = perms (find (bitget (S, 1:n)));
%!    f = zeros (rows (P), 1);  b = f;
%!    for p = 1:rows (P)
%!      fpre = 0;  bpre = full - S;
%!      for i = P(p,:)
%!        f(p) += alpha(fpre + 1, i);  fpre = bitset (fpre, i);
%!        b(p) += alpha(bpre + 1, i);  bpre = bitset (bpre, i);
%!      endfor
%!    endfor
%!    left(S + 1) = logSumExp (f);  right(S + 1) = logSumExp (b);
%!  endfor
%!endfunction

%!function c = bruteCombine (alpha, node)
%!  ## Per set U: the orderings of all nodes in which exactly U precedes `node` (0-based), each
%!  ## weighted by every other node's term.
%!  n = columns (alpha);
%!  P = perms (1:n);
%!  terms = cell (1, 2^n);
%!  for p = 1:rows (P)
%!    pre = 0;  s = 0;  U = -1;
%!    for i = P(p,:)
%!      if (i == node + 1)
%!        U = pre;
%!      else
%!        s += alpha(pre + 1, i);
%!      endif
%!      pre = bitset (pre, i);
%!    endfor
%!    terms{U + 1}(end + 1) = s;
%!  endfor
%!  c = -Inf (1, 2^n);
%!  for U = find (! cellfun (@isempty, terms))
%!    c(U) = logSumExp (terms{U});
%!  endfor
%!endfunction

%!function alpha = randomAlpha (n)
%!  ## Entries whose row holds the column's own node are never read: NaN shows a stray read.
%!  alpha = randn (2^n, n);
%!  masks = (0:2^n - 1)';
%!  for i = 1:n
%!    alpha(bitget (masks, i) == 1, i) = NaN;
%!  endfor
%!endfunction

%!test
%! ## The worked example of two nodes.
%! alpha = [0 2; NaN 3; 1 NaN; NaN NaN];
%! left = forwardOrderSums (alpha);  right = backwardOrderSums (alpha);
%! assert (left, [0; 0; 2; 3.6931471805599454]);
%! assert (right, [0; 1; 3; 3.6931471805599454]);
%! assert (num2hex (left(4)), num2hex (3.6931471805599454));
%! assert (num2hex (right(4)), num2hex (pairLogSum (0 + 3, 2 + 1)));
%! assert (combineOrderSums (0, left, right), [3 -Inf 2 -Inf]);
%! assert (combineOrderSums (1, left, right), [1 0 -Inf -Inf]);

%!test
%! ## n = 0, n = 1, and log(|S|!) for all-zero terms.
%! assert (forwardOrderSums (zeros (1, 0)), 0);
%! assert (backwardOrderSums (zeros (1, 0)), 0);
%! assert (forwardOrderSums ([-2.5; NaN]), [0; -2.5]);
%! assert (backwardOrderSums ([-2.5; NaN]), [0; -2.5]);
%! masks = (0:7)';
%! expect = log (factorial (sum (dec2bin (masks) == "1", 2)));
%! for f = {@forwardOrderSums, @backwardOrderSums}
%!   s = f{1} (zeros (8, 3));
%!   assert (num2hex (s(8)), num2hex (1.791759469228055));
%!   assert (s, expect, 4 * eps);
%! endfor

%!test
%! ## Against every ordering, for up to six nodes; also the combination per node.
%! randn ("seed", 21);
%! for n = 1:6
%!   alpha = randomAlpha (n);
%!   [bl, br] = bruteOrderSums (alpha);
%!   left = forwardOrderSums (alpha);  right = backwardOrderSums (alpha);
%!   assert (left, bl, 1e-12 * max (1, abs (bl)));
%!   assert (right, br, 1e-12 * max (1, abs (br)));
%!   assert (left(1) == 0 && right(1) == 0);
%!   for node = 0:n - 1
%!     c = combineOrderSums (node, left, right);
%!     expect = bruteCombine (alpha, node);
%!     assert (c, expect, 1e-12 * max (1, abs (expect)));
%!     assert (sum (c == -Inf), 2^(n - 1));
%!   endfor
%! endfor

%!test
%! ## Never-read entries change nothing, whatever they hold; -Inf terms give -Inf sums.
%! randn ("seed", 22);
%! n = 9;
%! alpha = randomAlpha (n);
%! other = alpha;
%! other(isnan (alpha)) = 1e300 * randn (sum (isnan (alpha(:))), 1);
%! assert (isequal (forwardOrderSums (alpha), forwardOrderSums (other)));
%! assert (isequal (backwardOrderSums (alpha), backwardOrderSums (other)));
%! assert (! any (isnan (forwardOrderSums (alpha))));
%! assert (forwardOrderSums (-Inf (4, 2)), [0; -Inf; -Inf; -Inf]);
%! ## A NaN term reaches the sums that read it.
%! alpha(1, 1) = NaN;
%! left = forwardOrderSums (alpha);
%! assert (isnan (left(2)) && isnan (left(end)));

%!test
%! ## Sizes where threads share the work against one-thread-sized pieces of the same rule:
%! ## the sums of the n = 15 table's low subsets are those of its first columns alone.
%! randn ("seed", 23);
%! alpha = randomAlpha (15);
%! left = forwardOrderSums (alpha);
%! low = forwardOrderSums (alpha(1:2^10, 1:10));
%! assert (isequal (left(1:2^10), low));
%! right = backwardOrderSums (alpha);
%! assert (isequal (combineOrderSums (14, left, right)(1:2^14), left(1:2^14)' + flipud (right(1:2^14))'));

%!test
%! ## combineOrderSums: truncation of nodeI, rows that are not a power of two, a row result.
%! left = [0; 0; 2; 3.6931471805599454];  right = [0; 1; 3; 3.6931471805599454];
%! assert (combineOrderSums (1.7, left, right), combineOrderSums (1, left, right));
%! assert (combineOrderSums (0.9, left, right), combineOrderSums (0, left, right));
%! assert (combineOrderSums (int8 (1), left, right), combineOrderSums (1, left, right));
%! ## Three rows hold one node: entry 0 is left(1) + right(1), entry 2 keeps its zero.
%! assert (combineOrderSums (0, [1; 2; 3], [10; 20; 30]), [1 + 10, -Inf, 0]);
%!error <left has 1 row> combineOrderSums (0, [1 2 3 4], [1 2 3 4])

%!test
%! ## The empty set and the set of all other nodes.
%! randn ("seed", 24);
%! alpha = randomAlpha (5);
%! left = forwardOrderSums (alpha);  right = backwardOrderSums (alpha);
%! node = 2;  others = 31 - 2^node;
%! c = combineOrderSums (node, left, right);
%! assert (c(1), left(1) + right(others + 1));
%! assert (c(others + 1), left(others + 1) + right(1));
%! assert (size (combineOrderSums (node, left, [right; 7])), [1 32]);

%!error <The size of the input must be: size\(alpha\) = \[2\^nNodes nNodes\]> forwardOrderSums (zeros (8, 2))
%!error <The size of the input must be: size\(alpha\) = \[2\^nNodes nNodes\]> backwardOrderSums (zeros (3, 2))
%!error <The size of the input must be: size\(alpha\) = \[2\^nNodes nNodes\]> forwardOrderSums (zeros (1, 32))
%!error <The size of the input must be: size\(alpha\) = \[2\^nNodes nNodes\]> backwardOrderSums (zeros (1, 31))
%!error <The size of the input must be: size\(alpha\) = \[2\^nNodes nNodes\]> forwardOrderSums ([])
%!error <too few inputs; usage: left = forwardOrderSums\(alpha\)> forwardOrderSums ()
%!error <too few inputs; usage: right = backwardOrderSums\(alpha\)> backwardOrderSums ()
%!error <alpha must be a double array, not of class single> forwardOrderSums (single (zeros (4, 2)))
%!error <alpha must be a double array, not of class logical> backwardOrderSums (false (4, 2))
%!error <alpha must be a full double array, not sparse> forwardOrderSums (sparse (4, 2))
%!error <alpha must be a double array, not of class cell> forwardOrderSums ({})
%!error <Usage: combineOrderSums\(nodeI, left, right\)> combineOrderSums (0, [0; 1])
%!error <Usage: combineOrderSums\(nodeI, left, right\)> combineOrderSums (0, [0; 1], [0; 1], 4)
%!error <Usage: combineOrderSums\(nodeI, left, right\)> combineOrderSums ()
%!error <nodeI must be a 0-based node number from 0 to 1 \(left has 4 rows\), not 2> combineOrderSums (2, zeros (4, 1), zeros (4, 1))
%!error <nodeI must be a 0-based node number from 0 to 1 \(left has 4 rows\), not -1> combineOrderSums (-1, zeros (4, 1), zeros (4, 1))
%!error <nodeI must be a 0-based node number from 0 to 1 \(left has 4 rows\), not NaN> combineOrderSums (NaN, zeros (4, 1), zeros (4, 1))
%!error <nodeI must be a 0-based node number from 0 to 1 \(left has 4 rows\), not 4294967297> combineOrderSums (2^32 + 1, zeros (4, 1), zeros (4, 1))
%!error <left has 1 row, the sums of no node; nodeI has no node to name> combineOrderSums (0, 0, 0)
%!error <left has no rows> combineOrderSums (0, zeros (0, 1), zeros (4, 1))
%!error <left has 0 elements; its 4 rows need at least 4> combineOrderSums (0, zeros (4, 0), zeros (4, 1))
%!error <right has 3 elements; a left of 4 rows needs at least 4> combineOrderSums (0, zeros (4, 1), zeros (3, 1))
%!error <nodeI must not be empty> combineOrderSums ([], zeros (4, 1), zeros (4, 1))
%!error <nodeI must be a numeric array, not of class char> combineOrderSums ("a", zeros (4, 1), zeros (4, 1))
%!error <left must be a double array, not of class single> combineOrderSums (0, single (zeros (4, 1)), zeros (4, 1))
%!error <right must be a full double array, not sparse> combineOrderSums (0, zeros (4, 1), sparse (4, 1))
