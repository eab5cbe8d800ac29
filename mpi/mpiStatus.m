## -*- texinfo -*-
## @deftypefn {} {[@var{first}, @var{failures}, @var{message}] =} mpiStatus (@var{failure})
## The step with which every collective of the MPI plug-ins starts, alone: each process says
## whether it failed.  A process that failed on its own (an error the others did not meet, which
## its caller caught) calls it with its error's text in @var{failure}, so that it joins whatever
## collective the others wait in; they all then stop with the error
## @code{dagkernels:<plug-in>:process_failed}, "process @var{k} of @var{P} failed:
## @var{message}", rather than wait for it for ever.  A process that did not fail calls it
## with @qcode{""} (or no input) where the others may have.
##
## Every process must call it (or, where it did not fail, some collective).  @var{first} is the
## rank of the first process that failed, or -1 when none did; @var{failures} how many did;
## @var{message} the first one's text (at most 4000 bytes of it).  In a single process it says
## what this process passed.  Errors: @code{dagkernels:mpiStatus:class} (@var{failure} is not
## text; the process still joins as failed), @code{dagkernels:mpiStatus:mpi} (the MPI library's
## own).
##
## @example
## try
##   x = my_block_work ();
##   failure = "";
## catch err
##   failure = err.message;
## end_try_catch
## [first, ~, message] = mpiStatus (failure);
## if (first >= 0)
##   error ("process %d failed: %s", first, message);
## endif
## @end example
## @seealso{mpiInfo, mpiGather, mpiBarrier}
## @end deftypefn
