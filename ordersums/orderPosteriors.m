## -*- texinfo -*-
## @deftypefn  {} {[@var{post}, @var{logZ}, @var{famPost}, @var{times}] =} orderPosteriors (@var{nNodes}, @var{child}, @var{parents}, @var{weights})
## @deftypefnx {} {[@dots{}] =} orderPosteriors (@var{nNodes}, @var{child}, @var{parents}, @var{weights}, @var{verbose})
## Exact posteriors of edges and parent sets, summed over all orders of the nodes, from a list of
## families (a child and one of its candidate parent sets) with their log weights.
##
## Node i's term for the predecessor set U is alpha_i(U), the log of the sum of exp (weight) over
## its listed parent sets within U; an order weighs the product of its nodes' terms, Z is the sum
## over all orders, and a family weighs its share of it: the orders in which its parents all
## precede its child, with the child's term replaced by the family's weight.
##
## The stages: subset sums of each node's weights (subsetTransform), forward and backward sums
## over orders (as forwardOrderSums and backwardOrderSums, on tables that leave out the rows
## holding the node), then per node their join with superset sums.  Every table of a node has
## 2^(n-1) rows, so the call allocates n 2^(n-1) + 2^(n+1) doubles (8 GB for n = 26), and 32
## bytes a family; it is refused up front, with the amount, when the system cannot give that
## much (less 1 GB kept for the rest of the system), before the family list is read.  Every sum
## runs in a fixed order: the results are the same on any number of threads.  Ctrl-C ends a long
## call, the reading of a long family list included, with the error "interrupted".
##
## @table @var
## @item nNodes
## the number of nodes n, 0 to 30
## @item child
## m node numbers, 1 to n
## @item parents
## m parent sets as node masks: bit j-1 for node j (sum of 2^(j-1)), never holding the child; no
## family listed twice
## @item weights
## m log weights (score plus log prior), finite or -Inf (left out)
## @item verbose
## true to print a line with the time of each stage and each node (default false)
## @end table
##
## @var{post} is n x n, @code{post(j, i)} the posterior probability of the edge j -> i;
## @var{logZ} is log Z; @var{famPost} is m x 1, each family's posterior probability (each node's
## add up to 1); @var{times} holds the seconds of the stages: [subset sums, forward, backward, per
## node].
##
## Errors (identifier @code{dagkernels:orderPosteriors:<reason>}): "child(k) is ...; node numbers
## run from 1 to n", "parents(k) is ...; a parent set is a node mask ...", "parents(k) holds node
## i, its own child", "weights(k) is NaN; a family's log weight must be finite or -Inf"
## (@code{value}); "families k and l are the same ..." (@code{duplicate}); "summing over the
## orders of n nodes with m families takes ... GB of memory; the system can give ... GB, less 1 GB
## kept for the rest of the system" (@code{memory}); "no DAG has a nonzero weight: ..." when no
## order gives every node a parent set (@code{nodag}); Ctrl-C (@code{interrupted}).
##
## @example
## ## two nodes, each alone or with the other as its parent
## [post, logZ] = orderPosteriors (2, [1 1 2 2], [0 2 0 1], [0 1 0 1]);
## post(1, 2)    # e / (2 + 2 e): the orders 1, 2 and 2, 1 weigh 1 + e each
## @end example
## @seealso{edge_posteriors, bestDag, subsetTransform, forwardOrderSums}
## @end deftypefn
