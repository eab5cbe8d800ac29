## parts = dagk.mpi_collect (caller, work)
## Runs work () on every process of the MPI job (each on its own share) and gathers what it
## returns: work gives a cell row of arrays, the same number on every process, and parts{k} is
## the 1 x count cell of the k-th array of every process, in rank order. When work fails on any
## process, every process stops with the same error, in the caller's name, naming the first
## process that failed and its message: none is left waiting for a process that failed.
function parts = mpi_collect (caller, work)
  message = "";
  out = {};
  try
    out = work ();
  catch err
    message = err.message;
    if (isempty (message))
      message = "an error without a message";
    endif
  end_try_catch
  failed = mpiGather (message);
  bad = find (! cellfun ("isempty", failed), 1);
  if (! isempty (bad))
    dagk.fail (caller, "process_failed", "process %d of %d failed: %s", bad - 1, numel (failed),
               failed{bad});
  endif
  parts = cell (1, numel (out));
  for k = 1:numel (out)
    parts{k} = mpiGather (out{k});
  endfor
endfunction

%!test
%! parts = dagk.mpi_collect ("cv_loglik", @() {[1 2], true});
%! assert (parts, {{[1 2]}, {true}});
%!error <cv_loglik: process 0 of 1 failed: boom> dagk.mpi_collect ("cv_loglik", @() error ("dagkernels:test:boom", "boom"))
