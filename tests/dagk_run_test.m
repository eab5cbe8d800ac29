## status = dagk_run_test (file)
## Runs the test blocks of one file and returns 0 when every one passed, 1 otherwise (also when the
## file holds no test at all, so that a mistyped file cannot pass silently).
function status = dagk_run_test (file)
  [npass, ntotal] = test (file, "quiet", stdout);
  printf ("%s: %d of %d tests passed\n", file, npass, ntotal);
  status = double (ntotal == 0 || npass != ntotal);
endfunction
