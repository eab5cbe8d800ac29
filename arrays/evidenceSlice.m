## -*- texinfo -*-
## @deftypefn {} {@var{slice} =} evidenceSlice (@var{table}, @var{domain}, @var{evidence})
## The entries of a sparse table that agree with observed values, over the reduced table.
##
## @var{table} is a struct: field @code{CPT} a sparse double column (only its first column is
## read), one row per joint configuration, first dimension fastest; field @code{sizes} the size
## of each dimension (at least as many as @var{domain} has elements).  @var{domain}(d) is the node
## number of dimension d.  @var{evidence} is a cell array indexed by node number: a non-empty
## element observes its node with the value of its first element (truncated); an empty element
## leaves the node unobserved.
##
## @var{slice} is a sparse column over the table in which every observed dimension has size 1,
## holding the stored entries whose observed subscripts equal the evidence, in stored order.  An
## observed value outside its dimension selects nothing (an all-zero column).  When no dimension
## of @var{domain} is observed, @var{slice} is @code{table.CPT} unchanged.
##
## Errors (each names what was wrong): fewer than three inputs; @var{table} not a struct, or
## without a @code{CPT} or @code{sizes} field; a @code{CPT} that is not a sparse double array;
## @code{sizes} shorter than @var{domain}; a node number outside 1 to @code{numel (evidence)};
## an observed value that is not a number; and, when a node is observed, a size below 1, sizes
## whose product exceeds 2147483647, or a stored row beyond that product.
##
## @example
## T.CPT = sparse ((1:6)'); T.sizes = [2 3];
## ev = cell (1, 7); ev@{7@} = 2;
## full (evidenceSlice (T, [4 7], ev))     # [3; 4]
## @end example
## @seealso{sparse, find}
## @end deftypefn
