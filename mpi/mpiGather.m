## -*- texinfo -*-
## @deftypefn {} {@var{all} =} mpiGather (@var{x})
## Every process's array, on every process: @var{all} is a 1 x count cell, @code{all@{r + 1@}}
## the @var{x} of rank r, of its own class and size.
##
## @var{x} is a real full numeric, logical or character array of at most 32 dimensions; the
## processes may pass arrays of different classes and sizes, at most 2^31 - 1 bytes in all.
## In a single process @var{all} is @code{@{x@}}.
##
## Errors, on every process alike: an array that cannot be sent (@code{sparse}, @code{complex},
## @code{class} on its process, @code{value} on the others); more than 2^31 - 1 bytes, and the
## MPI library's own (@code{mpi}).
##
## @example
## parts = mpiGather (myResults);
## results = [parts@{:@}];
## @end example
## @seealso{mpiInfo, mpiBroadcast, mpiSum}
## @end deftypefn
