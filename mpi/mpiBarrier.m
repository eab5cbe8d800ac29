## -*- texinfo -*-
## @deftypefn {} {} mpiBarrier ()
## Returns once every process of the MPI job has called it; at once in a single process.
##
## Takes no inputs and gives no outputs.  Errors (@code{dagkernels:mpiBarrier:mpi}): the MPI
## library's own.
##
## @example
## mpiBarrier ();   # every process has written its file
## @end example
## @seealso{mpiInfo, mpiGather}
## @end deftypefn
