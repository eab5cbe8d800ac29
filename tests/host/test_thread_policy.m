## The thread policy every threaded plug-in follows: child processes started with hostile
## OMP_NUM_THREADS values (far more threads than the process could start, a value that is not a
## number, and 256 under a 2 GB address-space limit) give a result, bit for bit that of one
## thread, and stay alive; so do a count below the cores and the default of this process.

%!function r = childResults (threads, limit)
%!  ## Runs threaded_results in a fresh octave-cli with OMP_NUM_THREADS set at its start, in a
%!  ## folder of its own, optionally under a shell limit; returns what it saved.
%!  folder = tempname ();
%!  mkdir (folder);
%!  unwind_protect
%!    path = fullfile (folder, "results.bin");
%!    code = sprintf (["addpath ('%s'); addpath ('%s'); r = threaded_results (); " ...
%!                     "save ('-binary', '%s', 'r'); disp ('alive');"], getenv ("DAGK_MEX_DIR"), ...
%!                    fullfile (getenv ("DAGK_SOURCE_DIR"), "tests", "host"), path);
%!    cli = fullfile (OCTAVE_HOME (), "bin", "octave-cli");
%!    cmd = sprintf ("cd '%s' && %s OMP_NUM_THREADS='%s' '%s' --norc --no-gui --quiet --no-history --eval \"%s\" 2>&1", ...
%!                   folder, limit, threads, cli, code);
%!    [status, out] = system (cmd);
%!    assert (status == 0 && ! isempty (strfind (out, "alive")), ...
%!            sprintf ("child with OMP_NUM_THREADS=%s (%s) ended with %d: %s", threads, limit, status, out));
%!    r = load (path).r;
%!  unwind_protect_cleanup
%!    confirm_recursive_rmdir (false, "local");
%!    rmdir (folder, "s");
%!  end_unwind_protect
%!endfunction

%!function assertSameBits (one, other, what)
%!  for f = fieldnames (one)'
%!    a = one.(f{1});  b = other.(f{1});
%!    assert (isequal (size (a), size (b)) && isequal (typecast (a(:), "uint64"), typecast (b(:), "uint64")), ...
%!            sprintf ("%s: %s differs from one thread", what, f{1}));
%!  endfor
%!endfunction

%!test
%! one = childResults ("1", "");
%! assertSameBits (one, threaded_results (), "this process (the default count)");
%! for threads = {"7", "2000", "100000", "abc"}
%!   assertSameBits (one, childResults (threads{1}, ""), ["OMP_NUM_THREADS=" threads{1}]);
%! endfor

## The sanitizers reserve more address space than the limit leaves.
%!testif ; isempty (strfind (getenv ("LD_PRELOAD"), "asan"))
%! one = childResults ("1", "");
%! assertSameBits (one, childResults ("256", "ulimit -v 2097152;"), "OMP_NUM_THREADS=256 under 2 GB");
