## [rank, count] = dagk.mpi_world (caller)
## This process's rank (0-based) and the number of processes of its MPI job (0 and 1 outside
## mpirun), for a caller given "parallel", "mpi"; refused in the caller's name, saying what to
## install, where the build holds no MPI.
function [rank, count] = mpi_world (caller)
  built = exist ("mpiInfo") == 3;
  if (built)
    [rank, count, built] = mpiInfo ();
  endif
  if (! built)
    dagk.fail (caller, "no_mpi",
               "\"parallel\", \"mpi\" needs a build with MPI: install Open MPI (Debian: apt-get install openmpi-bin libopenmpi-dev) and build dagkernels again");
  endif
endfunction

%!test
%! [~, ~, built] = mpiInfo ();
%! if (built)
%!   assert (nthargout (1:2, @dagk.mpi_world, "learn_dag"), {0, 1});
%! else
%!   fail ('dagk.mpi_world ("learn_dag")', "needs a build with MPI");
%! endif
