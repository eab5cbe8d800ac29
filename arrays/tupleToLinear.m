## -*- texinfo -*-
## @deftypefn {} {@var{index} =} tupleToLinear (@var{sizes}, @var{subscripts})
## 1-based linear indices of rows of 1-based subscripts into a column-major table.
##
## @var{sizes} holds one size per dimension.  @var{subscripts} has one row per tuple and at least
## @code{numel (@var{sizes})} columns (further columns are ignored); subscripts are truncated
## toward zero.  @var{index} is a column with one index per row:
## 1 + sum over k of (subscript(k) - 1) * prod (sizes(1:k-1)).
##
## A scan of the sizes chooses one of three rules, which agree for subscripts within their
## dimension: the general rule once a size exceeds 2; otherwise the rule for sizes 1 and 2 when a
## size equals 1, and the all-twos rule else.  Out-of-range subscripts are not errors and follow
## each rule's own formula: under the general and all-twos rules 0 is a step back and a value past
## the size a step beyond; under the rule for sizes 1 and 2 any subscript other than 1 counts
## as 2.  Empty @var{subscripts} gives [] (0x0); empty @var{sizes} gives 1.
##
## Errors: fewer than two inputs; @var{subscripts} with fewer columns than @var{sizes} has
## elements; a subscript that does not truncate to a 32-bit integer (NaN, Inf, beyond 2^31);
## a table of more than 2147483647 cells (2^n under the all-twos rule); a size below 1 under the
## rule for sizes 1 and 2 (except the last); sparse or non-numeric arguments.
##
## @example
## tupleToLinear ([3 4], [2 3; 1 1])     # [8; 1]
## @end example
## @seealso{sub2ind}
## @end deftypefn
