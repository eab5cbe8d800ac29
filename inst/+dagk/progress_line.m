## p = dagk.progress_line (caller, verbose, long, every)
## p = dagk.progress_line (p, what, ...)
## p = dagk.progress_line (p, since, what, ...)
## The package's one rule for progress lines. The first form starts the lines of one run of
## caller: verbose as the user gave it (true: every line; false: none; []: the default), and for
## the default, long: true or false where the caller has judged the work, its estimate in seconds
## (long above kLongSeconds), or, not given or [], lines from the moment the run has taken
## kQuietSeconds. p.on is then true, false, or [] for that last case (a plug-in's own verbose
## flag takes isequal (p.on, true)). every: at most one line per this many seconds (default 0;
## a caller sets p.every to 0 for a line that must show, such as the last one).
##
## The other forms print "<caller>: <what> (<seconds> s)" and flush, where a line is due: what
## and the further arguments as sprintf takes them, the seconds since p.clock (the start; a
## caller may set it to an earlier tic) or since the clock `since` (a tic) of a stage.
function p = progress_line (p, varargin)
  ## Work estimated at more than this many seconds shows its progress by default.
  kLongSeconds = 2;
  ## A run without an estimate shows its progress by default once it has taken this long.
  kQuietSeconds = 5;
  if (ischar (p))
    caller = p;
    verbose = varargin{1};
    long = [];
    if (numel (varargin) >= 2)
      long = varargin{2};
    endif
    every = 0;
    if (numel (varargin) >= 3)
      every = varargin{3};
    endif
    if (! isempty (verbose))
      on = logical (verbose);
    elseif (islogical (long))
      on = long;
    elseif (! isempty (long))
      on = long > kLongSeconds;
    else
      on = [];
    endif
    p = struct ("caller", caller, "on", on, "clock", tic (), "every", every, "last", -Inf);
    return;
  endif
  since = p.clock;
  if (isinteger (varargin{1}))
    since = varargin{1};
    varargin(1) = [];
  endif
  t = toc (p.clock);
  if (isequal (p.on, false) || (isempty (p.on) && t < kQuietSeconds) || t - p.last < p.every)
    return;
  endif
  p.last = t;
  printf ("%s: %s (%.2f s)\n", p.caller, sprintf (varargin{1}, varargin{2:end}), toc (since));
  fflush (stdout);
endfunction

%!test
%! p = dagk.progress_line ("f", true);
%! assert (p.on, true);
%! out = evalc ("p = dagk.progress_line (p, '%d of %d done', 2, 3);");
%! assert (! isempty (regexp (out, '^f: 2 of 3 done \([\d.]+ s\)\n$', "once")), out);
%! stage = tic ();
%! out = evalc ("dagk.progress_line (p, stage, 'stage');");
%! assert (! isempty (regexp (out, '^f: stage \([\d.]+ s\)\n$', "once")), out);
%! assert (evalc ("dagk.progress_line (dagk.progress_line ('f', false), 'x');"), "");
%! assert (evalc ("dagk.progress_line (dagk.progress_line ('f', false, true), 'x');"), "");
%! assert (evalc ("dagk.progress_line (dagk.progress_line ('f', [], false), 'x');"), "");

## The default: an estimate above 2 s, a judgement of the caller, or 5 s of the run gone.
%!test
%! cases = {[], 3, true; [], 1, false; [], true, true; [], false, false; 0, true, false;
%!          1, 0, true};
%! for k = 1:rows (cases)
%!   p = dagk.progress_line ("f", cases{k, 1:2});
%!   assert (p.on, cases{k, 3});
%! endfor
%! p = dagk.progress_line ("f", []);
%! assert (p.on, []);
%! assert (evalc ("dagk.progress_line (p, 'early');"), "");
%! p.clock = tic () - uint64 (6e6);                 # as if the run began 6 s ago
%! assert (! isempty (strfind (evalc ("dagk.progress_line (p, 'late');"), "f: late (")));

## At most one line per `every` seconds, unless every is set to 0.
%!test
%! p = dagk.progress_line ("f", true, [], 60);
%! out = evalc ("p = dagk.progress_line (p, 'one'); p = dagk.progress_line (p, 'two');");
%! assert (out(1:7), "f: one ");
%! assert (isempty (strfind (out, "two")));
%! p.every = 0;
%! assert (! isempty (strfind (evalc ("p = dagk.progress_line (p, 'last');"), "f: last (")));
