## The sums do not depend on the thread count: child processes started with OMP_NUM_THREADS of 1
## and of several threads give the same bits as this process, for sizes where threads share the
## work.

%!function path = childResults (threads)
%!  ## Runs the plug-ins in a fresh octave-cli whose thread count is fixed at start-up.
%!  path = [tempname() ".bin"];
%!  code = sprintf (["addpath ('%s'); randn ('seed', 31); alpha = randn (2^16, 16); " ...
%!                   "a = 10 * randn (2e5, 1); b = 10 * randn (2e5, 1); " ...
%!                   "left = forwardOrderSums (alpha); right = backwardOrderSums (alpha); " ...
%!                   "y = pairLogSum (a, b); save ('-binary', '%s', 'left', 'right', 'y');"], ...
%!                  getenv ("DAGK_MEX_DIR"), path);
%!  cli = fullfile (OCTAVE_HOME (), "bin", "octave-cli");
%!  cmd = sprintf ("OMP_NUM_THREADS=%d '%s' --norc --no-gui --quiet --no-history --eval \"%s\"", ...
%!                 threads, cli, code);
%!  [status, out] = system (cmd);
%!  assert (exist (path, "file") == 2, sprintf ("child with %d threads failed: %s", threads, out));
%!endfunction

%!test
%! one = load (childResults (1));
%! many = load (childResults (7));
%! randn ("seed", 31);
%! alpha = randn (2^16, 16);
%! a = 10 * randn (2e5, 1);  b = 10 * randn (2e5, 1);
%! here = struct ("left", forwardOrderSums (alpha), "right", backwardOrderSums (alpha), ...
%!                "y", pairLogSum (a, b));
%! for f = {"left", "right", "y"}
%!   assert (isequal (one.(f{1}), many.(f{1})), [f{1} ": 1 thread and 7 threads differ"]);
%!   assert (isequal (one.(f{1}), here.(f{1})), [f{1} ": 1 thread and the default differ"]);
%! endfor
%! ## The same bits also in the last place: hex images of a sample.
%! assert (num2hex (one.left(end-9:end)), num2hex (many.left(end-9:end)));
