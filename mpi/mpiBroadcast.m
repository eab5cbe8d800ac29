## -*- texinfo -*-
## @deftypefn {} {@var{x} =} mpiBroadcast (@var{x}, @var{root})
## The array @var{x} of the process of rank @var{root} (default 0), on every process.
##
## Every process calls it; only the root's @var{x} is read (the others pass any value, for
## example @code{[]}) and each gets an array of the root's class, size and values.  @var{x} is a
## real full numeric, logical or character array of at most 32 dimensions.
##
## Errors: a root that is not a rank (@code{value}); on every process alike, a root array that
## is sparse, complex or of another class (@code{sparse}, @code{complex}, @code{class} on the
## root, @code{value} on the others); the MPI library's own (@code{mpi}).
##
## @example
## seed = mpiBroadcast (floor (1e6 * rand ()));   # rank 0's draw, everywhere
## @end example
## @seealso{mpiInfo, mpiGather, mpiSum}
## @end deftypefn
