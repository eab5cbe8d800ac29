## -*- texinfo -*-
## @deftypefn {} {@var{c} =} combineOrderSums (@var{nodeI}, @var{left}, @var{right})
## Joins the forward and backward subset sums for one node.
##
## For every subset mask U (entry U+1), @var{c} is -Inf when U holds node @var{nodeI}, and
## otherwise @code{left(U+1) + right(W+1)}, W being the nodes in neither U nor the node itself:
## the log of the sum over all orderings in which exactly the nodes of U precede the node, of the
## product of every other node's term.  A plain sum of two log-space values, one addition per
## entry; exactly half of the entries are -Inf.
##
## @table @var
## @item nodeI
## the node's 0-based bit number, used as passed (0 is the node of alpha's first column);
## truncated toward zero (1.7 acts as 1).  Any numeric class.
## @item left
## @code{forwardOrderSums (alpha)}: a full double column of M rows, M >= 2; n is the integer
## part of log2 (M), and the first 2^n elements are read.
## @item right
## @code{backwardOrderSums (alpha)}: a full double array of at least 2^n elements.
## @end table
## Complex input: only the real part is read.  Other classes are refused, not converted.
##
## @var{c} is a 1 x M double row; when M is not a power of two, entries 2^n+1 to M are 0.
##
## Errors (identifier @code{dagkernels:combineOrderSums:<reason>}): "Usage:
## combineOrderSums(nodeI, left, right)" for other than three inputs (@code{nargin}); "nodeI must
## be a 0-based node number from 0 to n-1 ..." and "left has 1 row, the sums of no node; ..."
## (@code{value}); "left has no rows; ...", "left has ... elements; ...", "right has ...
## elements; ..." (@code{size}); another class than double (@code{class}), or sparse
## (@code{sparse}).
##
## @example
## alpha = [0 2; NaN 3; 1 NaN; NaN NaN];
## combineOrderSums (0, forwardOrderSums (alpha), backwardOrderSums (alpha))   # [3 -Inf 2 -Inf]
## @end example
## @seealso{forwardOrderSums, backwardOrderSums}
## @end deftypefn
