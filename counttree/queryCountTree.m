## -*- texinfo -*-
## @deftypefn {} {@var{table} =} queryCountTree (@var{handle}, @var{queryVars}, @var{arities})
## Contingency table of some variables, read from a count tree without looking at the data again.
##
## @var{handle} comes from growCountTree.  @var{queryVars} lists 1-based variable numbers (columns
## of the tree's data) in strictly increasing order, as a row or a column; @var{arities} holds
## their arities, which must be the ones the tree was built with.
##
## @var{table} is a double array with one dimension per query variable (a column for a single
## variable): @code{table(k1, k2, ...)} is the number of records in which the i-th query variable
## has value ki.  An empty @var{queryVars} gives a 1x1 array holding the number of records.
##
## Messages: "usage: growCountTree( data, queryVars, arities)" with fewer than three inputs; a
## missing, empty, non-numeric, forged or stale handle (its pool rebuilt, or growCountTree cleared
## since), query variables out of range, repeated or not increasing, arities that differ from the
## tree's, more than 4096 query variables, and tables of more than 2147483647 cells are refused.
##
## @example
## h = growCountTree ([1 1 1; 1 2 1; 2 2 2], [2 2 2]);
## queryCountTree (h, [1 2], [2 2])   # [1 1; 0 1]
## queryCountTree (h, 3, 2)           # [2; 1]
## @end example
## @seealso{growCountTree, printCountTree, accumarray}
## @end deftypefn
