## [guarded, out] = dagk.mpi_guard (caller, fn, nout, args)
## For a function given "parallel", "mpi" in args (its arguments, a cell row) under mpirun with
## more than one process: runs fn (args{:}) for nout outputs (the function itself: guarded is
## then true, and out holds them, padded with [] to nargout (fn)), so that a failure on one
## process alone never leaves the others waiting for it in a collective. Otherwise (the option
## not given, one process, a build without MPI, or already inside the guard) guarded is false and
## the caller goes on with its own body.
##
## A process whose call fails joins the collective the others wait in (or the closing step that
## every process makes when its call ends, mpiStatus) with its error, and every process then
## stops with the error process_failed, in the caller's name, naming the first process that
## failed and its message ("process k of P failed: ..."), also where a caller catches the error
## on that process and goes on. Where every process failed, each ends with its own error.
function [guarded, out] = mpi_guard (caller, fn, nout, args)
  persistent inside = false;
  guarded = false;
  out = {};
  if (inside || ! asked (args) || exist ("mpiStatus") != 3)
    return;
  endif
  [~, count, built] = mpiInfo ();
  if (! built || count < 2)
    return;
  endif
  guarded = true;
  inside = true;
  failure = "";
  unwind_protect
    try
      out = cell (1, max (nout, 1));
      [out{:}] = fn (args{:});
    catch err
      failure = err.message;
      if (isempty (failure))
        failure = "an error without a message";
      endif
      own = err;
    end_try_catch
  unwind_protect_cleanup
    inside = false;
  end_unwind_protect
  ## Another process's failure, found in a collective of the call: every process has seen it.
  if (! isempty (failure) && ! isempty (regexp (own.identifier, ':process_failed$', "once")))
    seen = regexp (failure, 'process \d+ of \d+ failed: .*', "match", "once");
    if (! isempty (seen))
      dagk.fail (caller, "process_failed", "%s", seen);
    endif
  endif
  [first, failures, message] = mpiStatus (failure);
  if (first >= 0)
    if (failures == count)
      rethrow (own);
    endif
    dagk.fail (caller, "process_failed", "process %d of %d failed: %s", first, count, message);
  endif
  out(end + 1:max (nargout (fn), numel (out))) = {[]};
endfunction

## Whether the arguments hold the option "parallel" with the value "mpi" (names and values in any
## case), looked for before they are parsed, so that a failure of the parsing is guarded too.
function yes = asked (args)
  yes = false;
  for k = 1:numel (args) - 1
    if (ischar (args{k}) && strcmpi (args{k}, "parallel") && ischar (args{k + 1})
        && strcmpi (args{k + 1}, "mpi"))
      yes = true;
      return;
    endif
  endfor
endfunction

%!test
%! ## In one process the function goes on with its own body.
%! [guarded, out] = dagk.mpi_guard ("score_dag", @score_dag, 1, {false(2), [1 1; 2 2], "parallel", "mpi"});
%! assert (guarded, false);
%! assert (out, {});
