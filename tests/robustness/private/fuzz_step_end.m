## status = fuzz_step_end (log, tag, k, i, name, seconds, status)
## Logs the end of step i of call k (tag R: returned, E: refused) and how long it took: a step
## slower than a second is named (T), one slower than a minute counts as a hang (X, status 4),
## since a plug-in call cannot be interrupted and to its caller the host hangs. A sanitizer
## build runs each call several times slower and gets five times as long.
function status = fuzz_step_end (log, tag, k, i, name, seconds, status)
  slow_seconds = 1;
  hang_seconds = 60 * (1 + 4 * ! isempty (getenv ("DAGK_SANITIZE")));
  fprintf (log, "%s %d %d %s\n", tag, k, i, name);
  if (seconds > hang_seconds)
    fprintf (log, "X %d %d %s %.1f\n", k, i, name, seconds);
    status = 4;
  elseif (seconds > slow_seconds)
    fprintf (log, "T %d %d %s %.1f\n", k, i, name, seconds);
  endif
endfunction
