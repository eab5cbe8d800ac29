## -*- texinfo -*-
## @deftypefn {} {@var{left} =} forwardOrderSums (@var{alpha})
## Forward subset sums over node orderings, in log space.
##
## For every subset S of the n nodes, @code{left(S+1)} is the log of the sum, over all orderings
## of the nodes of S, of the product of @code{exp (alpha(P+1, i+1))} over the nodes i of S, P
## being the set of nodes of S before i: the subset placed first.  Row S+1 belongs to the subset
## with bit mask S (bit i for 0-based node i).  The sums follow
## @example
## left(1) = 0;   left(S+1) = sum over i in S, in increasing i, by pairLogSum with the
##                running sum as the base, of alpha(R+1, i+1) + left(R+1), R = S without i,
## @end example
## so results are bit-exact and do not depend on the thread count.  Large tables use every core
## the process may run on; OMP_NUM_THREADS, read at each call, lowers the thread count.  Ctrl-C
## ends a long call within milliseconds with the error "interrupted".
##
## @var{alpha} is a full double matrix of 2^n rows and n columns, n <= 30: column i+1 holds node
## i's log-space term for every predecessor set (row P+1 for set P).  Entries whose row holds the
## column's own node are never read and may hold anything, NaN included.  Complex input: only the
## real part is read.  Other classes are refused, not converted.  Further inputs are ignored.
##
## @var{left} is a 2^n x 1 double column; @code{left(end)} is the log of the sum over all
## orderings.
##
## Errors (identifier @code{dagkernels:forwardOrderSums:<reason>}): "The size of the input must
## be: size(alpha) = [2^nNodes nNodes]" (@code{size}); no input (@code{nargin}); another class
## than double (@code{class}), or sparse (@code{sparse}); Ctrl-C (@code{interrupted}).
##
## @example
## left = forwardOrderSums (zeros (8, 3));    # log (factorial (0:3)) by subset size
## left(end)                                  # log(6) = 1.791759469228055
## @end example
## @seealso{backwardOrderSums, combineOrderSums, pairLogSum}
## @end deftypefn
