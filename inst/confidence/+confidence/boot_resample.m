## [index, seed] = confidence.boot_resample (nRecords, s, r)
## The records of bootstrap replicate r under the seed s: nRecords record numbers drawn with
## replacement, and a seed for the replicate's own random choices (learn_dag's restarts).
##
## Each replicate draws from its own stream, rand ("state", [s; r]), so that replicate r is the
## same whatever other replicates are drawn, in whatever order or grouping; the caller's rand
## state is left as it was.
function [index, seed] = boot_resample (nRecords, s, r)
  ## learn_dag takes its seed as one number; 2^31 keeps it a whole double on any host.
  kSeedRange = 2^31;
  saved = rand ("state");
  unwind_protect
    rand ("state", [s; r]);
    ## rand never returns 0 or 1, so every number lies in 1..nRecords.
    index = 1 + floor (rand (nRecords, 1) * nRecords);
    seed = floor (rand () * kSeedRange);
  unwind_protect_cleanup
    rand ("state", saved);
  end_unwind_protect
endfunction

%!test
%! rand ("state", 7);
%! before = rand ("state");
%! [a, sa] = confidence.boot_resample (50, 3, 2);
%! assert (rand ("state"), before);
%! [b, sb] = confidence.boot_resample (50, 3, 2);
%! assert ([a; sa], [b; sb]);
%! assert (all (a >= 1 & a <= 50 & a == fix (a)));
%! assert (! isequal (a, confidence.boot_resample (50, 3, 1)));
%! assert (! isequal (a, confidence.boot_resample (50, 4, 2)));
