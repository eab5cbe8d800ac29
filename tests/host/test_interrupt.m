## Ctrl-C, SIGTERM and other signals reaching a child octave-cli while a long plug-in call runs.
## Each interrupted call must end with "<plug-in>: interrupted" within 0.5 s of the signal
## (typically a few milliseconds; the bound leaves room for a machine busy with other tests, and
## more under the sanitizers), and the session goes on: later calls work, and a count-tree
## pool whose rebuild was interrupted is left empty, its old handle stale. A signal that Octave
## only answers (SIGUSR1) leaves the call's result as it would be without it. SIGTERM ends the
## process at once rather than when the call returns.

%!function s = announced (k, call)
%!  ## Statement k of the child's calls that get a signal: it announces itself through the file
%!  ## "ready<k>", then prints how the call ended and when, as "ended: <how> at <time>".
%!  s = sprintf (["fclose (fopen ('ready%d', 'w')); " ...
%!                "try, %s; printf ('ended: finished at %%.6f\\n', time ()); " ...
%!                "catch err, printf ('ended: %%s at %%.6f\\n', err.message, time ()); end_try_catch"], ...
%!               k, call);
%!endfunction

%!function [out, sent, status] = runChild (script, nCalls, signal, threads)
%!  ## Runs the statements `script` in a child octave-cli, in a folder of its own, and sends it
%!  ## `signal` 0.2 s after each of its nCalls announced calls starts. Returns the child's output,
%!  ## the times the signals were sent, and its exit status.
%!  folder = tempname ();
%!  mkdir (folder);
%!  unwind_protect
%!    fid = fopen (fullfile (folder, "child.m"), "w");
%!    fputs (fid, strjoin ([{sprintf("addpath ('%s');", getenv ("DAGK_MEX_DIR"))}, script, ...
%!                          {"disp ('child done');"}], "\n"));
%!    fclose (fid);
%!    cli = fullfile (OCTAVE_HOME (), "bin", "octave-cli");
%!    pid = system (sprintf (["cd '%s' && OMP_NUM_THREADS=%d exec '%s' --norc --no-gui --quiet " ...
%!                            "--no-history child.m > out.txt 2>&1"], folder, threads, cli), ...
%!                  false, "async");
%!    sent = zeros (1, nCalls);
%!    for k = 1:nCalls
%!      ready = fullfile (folder, sprintf ("ready%d", k));
%!      t0 = tic ();
%!      while (! exist (ready, "file") && toc (t0) < 60)
%!        pause (0.01);
%!      endwhile
%!      assert (exist (ready, "file") == 2, sprintf ("call %d never started", k));
%!      pause (0.2);
%!      sent(k) = time ();
%!      kill (pid, signal);
%!    endfor
%!    [~, status] = waitpid (pid);
%!    out = fileread (fullfile (folder, "out.txt"));
%!  unwind_protect_cleanup
%!    confirm_recursive_rmdir (false, "local");
%!    rmdir (folder, "s");
%!  end_unwind_protect
%!endfunction

%!function latency = assertInterrupted (out, sent, names)
%!  ends = regexp (out, 'ended: ([^\n]*) at ([\d.]+)', "tokens");
%!  assert (numel (ends) == numel (names), "%d of %d calls ended; the child said: %s", ...
%!          numel (ends), numel (names), out);
%!  latency = zeros (1, numel (names));
%!  bound = 0.5;
%!  if (! isempty (getenv ("DAGK_SANITIZE")))
%!    bound = 3;
%!  endif
%!  for k = 1:numel (names)
%!    assert (ends{k}{1}, [names{k} ": interrupted"]);
%!    latency(k) = str2double (ends{k}{2}) - sent(k);
%!    assert (latency(k) >= 0 && latency(k) < bound, ...
%!            sprintf ("%s ended %.3f s after the signal", names{k}, latency(k)));
%!  endfor
%!  assert (! isempty (strfind (out, "child done")), out);
%!endfunction

## One thread, so that the 2^22-row order sums run long enough (uninterrupted, each call below
## takes from one second to half a minute); the count-tree pool rebuilt under the signal is
## left empty and its old handle stale, and later calls work.
%!test
%! script = {"old = growCountTree ([1 1; 2 2; 2 1], [2 2], 1);", ...
%!           announced(1, "logGammaFn (2e9, 2e9)"), ...
%!           "alpha = zeros (2^22, 22);", ...
%!           announced(2, "forwardOrderSums (alpha)"), announced(3, "backwardOrderSums (alpha)"), ...
%!           "clear alpha; rand ('seed', 7); data = floor (rand (2e5, 18) * 2) + 1;", ...
%!           announced(4, "growCountTree (data, 2 * ones (1, 18), 1)"), ...
%!           "try, queryCountTree (old, 1, 2); catch err, printf ('old handle: %s\\n', err.message); end_try_catch", ...
%!           "printf ('later: %.17g\\n', pairLogSum (0, 0));", ...
%!           "printf ('rebuilt: %d %d\\n', queryCountTree (growCountTree ([1; 2; 2], 2, 1), 1, 2));"};
%! [out, sent] = runChild (script, 4, SIG ().INT, 1);
%! latency = assertInterrupted (out, sent, {"logGammaFn", "forwardOrderSums", ...
%!                                          "backwardOrderSums", "growCountTree"});
%! assert (! isempty (regexp (out, "old handle: queryCountTree: count-tree handle \\d+ is stale", "once")), out);
%! assert (! isempty (strfind (out, "later: 0.69314718055994529")), out);
%! assert (! isempty (strfind (out, "rebuilt: 1 2")), out);
%! printf ("latency of SIGINT, one thread: %s s\n", sprintf ("%.4f ", latency));

## The exact-learning plug-ins, on one thread at sizes that run for seconds uninterrupted. The
## table is made before the call announces itself: a signal that came before the plug-in ran
## would stop the child's script instead.
%!test
%! script = {"x = zeros (2^23, 1);", ...
%!           announced(1, "orderPosteriors (23, 1:23, zeros (1, 23), zeros (1, 23))"), ...
%!           announced(2, "bestDag (24, 1:24, zeros (1, 24), zeros (1, 24))"), ...
%!           announced(3, "subsetTransform (x, 'sum', 'supersets')"), ...
%!           "printf ('later: %d\\n', bestDag (1, 1, 0, 0));"};
%! [out, sent] = runChild (script, 3, SIG ().INT, 1);
%! latency = assertInterrupted (out, sent, {"orderPosteriors", "bestDag", "subsetTransform"});
%! assert (! isempty (strfind (out, "later: 1")), out);
%! printf ("latency of SIGINT, exact plug-ins: %s s\n", sprintf ("%.4f ", latency));

## Long family lists: the checks that read them before the kernel runs answer Ctrl-C too (2^25
## children take familyScores about half a second to read, 2^22 distinct families
## orderPosteriors a fifth of one, where the loops that did not answer took 4-5 s and about one;
## the kernels then run for seconds on one thread).
%!test
%! families = ["ch = []; pa = []; for i = 1:8, k = 0:2^19 - 1; " ...
%!             "ch = [ch, i * ones(1, 2^19)]; pa = [pa, mod(k, 2^(i - 1)) + floor(k / 2^(i - 1)) * 2^i]; end;"];
%! script = {"c = ones (2^25, 1, 'uint8');", announced(1, "familyScores ([1; 2], 2, c, [], 'k2')"), ...
%!           "clear c;", families, announced(2, "orderPosteriors (20, ch, pa, zeros (size (ch)))"), ...
%!           "printf ('later: %d\\n', bestDag (1, 1, 0, 0));"};
%! [out, sent] = runChild (script, 2, SIG ().INT, 1);
%! latency = assertInterrupted (out, sent, {"familyScores", "orderPosteriors"});
%! assert (! isempty (strfind (out, "later: 1")), out);
%! printf ("latency of SIGINT, long family lists: %s s\n", sprintf ("%.4f ", latency));

## Variable elimination through one cluster of 4^13 entries (a child for every pair of 13 roots,
## all observed): about two seconds uninterrupted, stopped inside the large table.
%!test
%! script = {"k = 13; [a, b] = find (triu (true (k), 1)); n = k + numel (a);", ...
%!           "dag = false (n); dag(sub2ind ([n n], [a; b], [k+1:n, k+1:n]')) = true;", ...
%!           "tables = [repmat({ones(4, 1) / 4}, 1, k), repmat({repmat([0.3; 0.7], [1 4 4])}, 1, numel (a))];", ...
%!           "ev = [NaN(1, k), ones(1, numel (a))];", ...
%!           announced(1, "eliminateVariables (tables, dag, ev, 1)"), ...
%!           "printf ('later: %g\\n', eliminateVariables ({[0.5; 0.5]}, 0, NaN, 1)(1));"};
%! [out, sent] = runChild (script, 1, SIG ().INT, 1);
%! latency = assertInterrupted (out, sent, {"eliminateVariables"});
%! assert (! isempty (strfind (out, "later: 0.5")), out);
%! printf ("latency of SIGINT, variable elimination: %.4f s\n", latency);

## Several threads: every worker must stop, and the starting thread reports once they have.
%!test
%! [out, sent] = runChild ({announced(1, "logGammaFn (2e9 * ones (1, 8), 2e9)")}, 1, SIG ().INT, 4);
%! latency = assertInterrupted (out, sent, {"logGammaFn"});
%! printf ("latency of SIGINT, four threads: %.4f s\n", latency);

## SIGUSR1 is only answered (a warning); the call goes on and its result is what it would be.
%!test
%! script = {"x = 1e9 + (0:3);", announced(1, "a = logGammaFn (x, 2e8)"), ...
%!           "b = logGammaFn (x, 2e8); printf ('same: %d\\n', isequal (a, b));"};
%! [out, ~] = runChild (script, 1, SIG ().USR1, 4);
%! assert (! isempty (strfind (out, "ended: finished")), out);
%! assert (! isempty (strfind (out, "same: 1")), out);
%! assert (! isempty (strfind (out, "child done")), out);

## SIGTERM (as `timeout` sends it) ends the process within moments, not after the 25 s call.
%!test
%! [out, sent, status] = runChild ({announced(1, "logGammaFn (2e9, 2e9)")}, 1, SIG ().TERM, 1);
%! assert (time () - sent(1) < 5, out);
%! assert (isempty (strfind (out, "child done")), out);
%! assert (! isempty (strfind (out, "stopping myself")), out);
