## -*- texinfo -*-
## @deftypefn {} {@var{right} =} backwardOrderSums (@var{alpha})
## Backward subset sums over node orderings, in log space.
##
## For every subset S of the n nodes, @code{right(S+1)} is the log of the sum, over all orderings
## of the nodes of S placed after every other node, of the product of
## @code{exp (alpha(P+1, i+1))} over the nodes i of S, P being the nodes outside S together with
## those of S before i.  Row S+1 belongs to the subset with bit mask S.  The sums follow
## @example
## right(1) = 0;  right(S+1) = sum over i in S, in increasing i, by pairLogSum with the
##                running sum as the base, of alpha(C+1, i+1) + right(R+1),
##                C = the nodes outside S, R = S without i,
## @end example
## so results are bit-exact and do not depend on the thread count.  @code{right(end)} and
## @code{forwardOrderSums (alpha)(end)} are the same sum added in other orders and may differ in
## the last bit.  Large tables use every core the process may run on; OMP_NUM_THREADS, read at
## each call, lowers the thread count.  Ctrl-C ends a long call within milliseconds with the
## error "interrupted".
##
## @var{alpha} is a full double matrix of 2^n rows and n columns, n <= 30, as for
## forwardOrderSums.  Entries whose row holds the column's own node are never read.  Complex
## input: only the real part is read.  Other classes are refused.  Further inputs are ignored.
## @var{right} is a 2^n x 1 double column.
##
## Errors (identifier @code{dagkernels:backwardOrderSums:<reason>}): "The size of the input must
## be: size(alpha) = [2^nNodes nNodes]" (@code{size}); no input (@code{nargin}); another class
## than double (@code{class}), or sparse (@code{sparse}); Ctrl-C (@code{interrupted}).
##
## @example
## alpha = [0 2; NaN 3; 1 NaN; NaN NaN];
## backwardOrderSums (alpha)        # [0; 1; 3; 3.6931471805599454]
## @end example
## @seealso{forwardOrderSums, combineOrderSums}
## @end deftypefn
