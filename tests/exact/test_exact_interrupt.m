## Ctrl-C (SIGINT) reaching a child octave-cli during a long exact call: orderPosteriors, bestDag
## and subsetTransform end with "<plug-in>: interrupted" within 0.25 s of the signal, and the
## session goes on. One thread, 2^22 rows per node, so that every call runs for seconds.

%!test
%! folder = tempname ();
%! mkdir (folder);
%! unwind_protect
%!   calls = {"orderPosteriors (23, 1:23, zeros (1, 23), zeros (1, 23))", ...
%!            "bestDag (24, 1:24, zeros (1, 24), zeros (1, 24))", ...
%!            "subsetTransform (x, 'sum', 'supersets')"};
%!   names = {"orderPosteriors", "bestDag", "subsetTransform"};
%!   ## The table is made before the call announces itself: a signal that comes before the
%!   ## plug-in runs would stop the child's script instead.
%!   script = {sprintf("addpath ('%s'); x = zeros (2^25, 1);", getenv ("DAGK_MEX_DIR"))};
%!   for k = 1:numel (calls)
%!     script{end + 1} = sprintf (["fclose (fopen ('ready%d', 'w')); " ...
%!                                 "try, %s; printf ('ended: finished at %%.6f\\n', time ()); " ...
%!                                 "catch err, printf ('ended: %%s at %%.6f\\n', err.message, time ()); end_try_catch"], ...
%!                                k, calls{k});
%!   endfor
%!   script{end + 1} = "printf ('later: %d\\n', bestDag (1, 1, 0, 0)); disp ('child done');";
%!   fid = fopen (fullfile (folder, "child.m"), "w");
%!   fputs (fid, strjoin (script, "\n"));
%!   fclose (fid);
%!   cli = fullfile (OCTAVE_HOME (), "bin", "octave-cli");
%!   pid = system (sprintf (["cd '%s' && OMP_NUM_THREADS=1 exec '%s' --norc --no-gui --quiet " ...
%!                           "--no-history child.m > out.txt 2>&1"], folder, cli), false, "async");
%!   sent = zeros (1, numel (calls));
%!   for k = 1:numel (calls)
%!     ready = fullfile (folder, sprintf ("ready%d", k));
%!     t0 = tic ();
%!     while (! exist (ready, "file") && toc (t0) < 60)
%!       pause (0.01);
%!     endwhile
%!     assert (exist (ready, "file") == 2, sprintf ("call %d never started", k));
%!     pause (0.5);
%!     sent(k) = time ();
%!     kill (pid, SIG ().INT);
%!   endfor
%!   waitpid (pid);
%!   out = fileread (fullfile (folder, "out.txt"));
%! unwind_protect_cleanup
%!   confirm_recursive_rmdir (false, "local");
%!   rmdir (folder, "s");
%! end_unwind_protect
%! ends = regexp (out, 'ended: ([^\n]*) at ([\d.]+)', "tokens");
%! assert (numel (ends) == numel (names), out);
%! for k = 1:numel (names)
%!   assert (ends{k}{1}, [names{k} ": interrupted"]);
%!   latency = str2double (ends{k}{2}) - sent(k);
%!   assert (latency >= 0 && latency < 0.25, sprintf ("%s ended %.3f s after the signal", names{k}, latency));
%! endfor
%! assert (! isempty (strfind (out, "later: 1")), out);
%! assert (! isempty (strfind (out, "child done")), out);
