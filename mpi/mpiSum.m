## -*- texinfo -*-
## @deftypefn {} {@var{s} =} mpiSum (@var{x})
## The element-wise sum of the processes' arrays, on every process.
##
## Every process passes an array of the same class and size: real full numeric or logical.  A
## logical array sums to a double array (the number of processes holding true); integer classes
## narrower than 64 bits saturate to their range, as the host's integer arithmetic does.  Sums of
## whole numbers are exact (doubles below 2^53); sums of other doubles may differ in their last
## bits with the number of processes, which the MPI library may add in any grouping.
##
## Errors: processes that passed different classes or sizes, on every process alike, and the
## MPI library's own (@code{mpi}); a character, sparse or complex array (@code{class},
## @code{sparse}, @code{complex}).
##
## @example
## counts = mpiSum (accumarray (myBlock(:, 1), 1, [4 1]));   # counts over every process's block
## @end example
## @seealso{mpiInfo, mpiGather, mpiShards}
## @end deftypefn
