## -*- texinfo -*-
## @deftypefn {} {[@var{rank}, @var{count}, @var{built}] =} mpiInfo ()
## This process's place in its MPI job: @var{rank} (0-based) and @var{count}, the number of
## processes; @var{built} is true when the build holds MPI.
##
## Under a launcher (@code{mpirun -n P octave-cli @dots{}}, Slurm's @code{srun}) the first call
## of any MPI plug-in starts MPI in this process, and MPI is finished when the process exits; a
## process that exits with an error aborts the whole job, so that no other process waits for it
## for ever.  Without a launcher, or in a build without MPI, the process is the only one: 0 and
## 1.  Takes no inputs.  Errors (@code{dagkernels:mpiInfo:mpi}): the MPI library's own.
##
## @example
## [rank, count] = mpiInfo ();
## printf ("process %d of %d\n", rank, count);
## @end example
## @seealso{mpiBarrier, mpiBroadcast, mpiGather, mpiSum, mpiShards}
## @end deftypefn
