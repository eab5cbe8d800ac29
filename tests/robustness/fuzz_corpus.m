## status = fuzz_corpus (file, first, last, logfile, verbose, quick)
## Runs cases first..last of the fixed corpus, one line of Octave code each (# starts a comment
## line), every case in try/catch and logged like fuzz_batch's calls, under the name "corpus".
## The corpus holds the calls that once crashed, hung or corrupted the host, and the hand-made
## cases next to them. With quick set, the cases marked "# slow" are left out. A case that takes
## a minute counts as a hang (status 4), as in fuzz_batch.
function status = fuzz_corpus (file, first, last, logfile, verbose = false, quick = false)
  cases = fuzz_corpus_cases (file, quick);
  status = 0;
  log = fopen (logfile, "a");
  for k = first:min (last, numel (cases))
    if (verbose)
      printf ("case %d: %s\n", k, cases{k});
    endif
    fprintf (log, "S %d 1 corpus\n", k);
    fflush (log);
    tag = "R";
    t0 = tic ();
    try
      run_case (cases{k});
    catch err
      tag = "E";
      if (verbose)
        printf ("  refused: %s\n", err.message);
      endif
    end_try_catch
    status = fuzz_step_end (log, tag, k, 1, "corpus", toc (t0), status);
  endfor
  fprintf (log, "H ok\n");
  fclose (log);
endfunction

## Each case runs in a scope of its own, so that its variables never meet the next case's.
function run_case (code)
  eval ([code, ";"]);
endfunction
