## The one memory policy: work that would not fit in what the process can be given (the system's
## available memory, within an address-space limit such as `ulimit -v`), less 1 GB kept for the
## rest of the system, is refused at once, before anything is read or allocated, with the figure
## and the identifier dagkernels:<plug-in>:memory. Child processes under a 3 GB limit.

%!function out = underLimit (code)
%!  ## Runs `code` in a child octave-cli under a 3 GB address-space limit; returns its output.
%!  cli = fullfile (OCTAVE_HOME (), "bin", "octave-cli");
%!  cmd = sprintf ("ulimit -v 3000000; '%s' --norc --no-gui --quiet --no-history --eval \"addpath ('%s'); %s\" 2>&1", ...
%!                 cli, getenv ("DAGK_MEX_DIR"), code);
%!  [~, out] = system (cmd);
%!endfunction

%!function code = timedRefusal (call)
%!  code = sprintf (["t0 = tic (); try, %s; disp ('accepted'); catch err, " ...
%!                   "printf ('%%s|%%s|%%.3f\\n', err.identifier, err.message, toc (t0)); end_try_catch"], call);
%!endfunction

## The sanitizers reserve more address space than the limit leaves.
%!testif ; isempty (strfind (getenv ("LD_PRELOAD"), "asan"))
%! ## A refusal comes before any allocation: milliseconds on an idle machine, against the seconds
%! ## that allocating and clearing gigabytes would take; the bound holds on a slow, busy one.
%! kPrompt = 1;
%! calls = {
%!   "familyScores", "c = ones (2^28, 1, 'uint8'); ", "familyScores ([1; 2], 2, c, [], 'k2')", ...
%!     "reading 268435456 families of up to 0 parents takes 3.22 GB of memory"
%!   "ciTests", "x = ones (2^27, 1, 'uint8'); y = 2 * x; ", "ciTests ([1 2], [2 2], x, y, [])", ...
%!     "reading 134217728 tests of up to 0 nodes given takes 4.29 GB of memory"
%!   "ciTests", "d = ones (3e7, 2, 'uint8'); ", "ciTests (d, [2 2], 1, 2, [])", ...
%!     "testing 1 triples of 30000000 records takes"
%!   "orderPosteriors", "", "orderPosteriors (25, 1:25, zeros (1, 25), zeros (1, 25))", ...
%!     "summing over the orders of 25 nodes with 25 families takes 4.00 GB of memory"
%!   "bestDag", "", "bestDag (25, 1:25, zeros (1, 25), zeros (1, 25))", ...
%!     "finding the best DAG of 25 nodes with 25 families takes 3.73 GB of memory"
%! };
%! for i = 1:rows (calls)
%!   out = underLimit ([calls{i, 2}, timedRefusal(calls{i, 3})]);
%!   parts = regexp (out, '([^|\n]*)\|([^|\n]*)\|([\d.]+)', "tokens", "once");
%!   assert (numel (parts), 3, out);
%!   assert (parts{1}, ["dagkernels:" calls{i, 1} ":memory"]);
%!   assert (! isempty (strfind (parts{2}, calls{i, 4})), parts{2});
%!   assert (! isempty (regexp (parts{2}, "the system can give [\\d.]+ GB, less 1 GB kept for the rest of the system$", "once")), parts{2});
%!   assert (str2double (parts{3}) < kPrompt, sprintf ("%s took %s s to refuse", calls{i, 1}, parts{3}));
%! endfor

## Work below 64 MiB is never refused, however short of memory the system is.
%!test
%! assert (familyScores ([1; 2], 2, 1, 0, "k2"), -log (6), 1e-12);
