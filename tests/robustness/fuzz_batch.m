## status = fuzz_batch (seed, batch, ncalls, first, last, logfile, verbose)
## Runs calls first..last of a batch of ncalls generated calls (fuzz_call), each step in
## try/catch: an error is the plug-in refusing its input, which is fine. Before and after every
## step a line goes to logfile and is flushed, so that when the process dies the driver knows the
## step it died in. Lines:
##   S|R|E <call> <step> <name>   started, returned, refused
##   M <call> <step> <name>       the step changed one of its inputs
##   W <call> <step> <name> <why> a well-formed step's outputs are wrong (its check says why)
##   I <call> <step> <name>       the plug-in refused without an identifier dagkernels:<name>:<reason>
##   T <call> <step> <name> <s>   the step took s seconds (a hang in the making)
##   X <call> <step> <name> <s>   the step took so long that it counts as a hang
##   G <call> <message>           the generator failed (a fault of the fuzzer, not of a plug-in)
##   C <call> <mode> <name> <R|E> the call's end: its mode (valid: well formed; mutated, wild:
##                                malformed), its plug-in (its last step's) and how that step ended
##   H ok | H bad <what>          the health check of the host after the batch
## status is 0 when nothing went wrong. With verbose set, every step is printed as Octave text
## before it runs.
function status = fuzz_batch (seed, batch, ncalls, first, last, logfile, verbose = false)
  names = available_plugins ();
  log = fopen (logfile, "a");
  history = {};
  status = 0;
  for k = first:min (last, ncalls)
    try
      call = fuzz_call (seed, batch, k, names);
    catch err
      fprintf (log, "G %d %s\n", k, err.message);
      continue;
    end_try_catch
    outs = cell (1, numel (call.steps));
    tag = "";
    for i = 1:numel (call.steps)
      s = call.steps{i};
      args = resolve (s.args, outs, history);
      if (verbose)
        printf ("call %d step %d: %s\n", k, i, fuzz_describe (s.name, args, s.nout));
      endif
      fprintf (log, "S %d %d %s\n", k, i, s.name);
      fflush (log);
      if (strcmp (s.name, "clear"))
        clear (args{:});
        fprintf (log, "R %d %d clear\n", k, i);
        continue;
      endif
      before = fuzz_digest (args);
      t0 = tic ();
      try
        if (s.nout == 0)
          feval (s.name, args{:});
          out = {};
        else
          out = cell (1, s.nout);
          [out{:}] = feval (s.name, args{:});
        endif
        outs{i} = out;
        tag = "R";
        if (! isempty (s.check) && strcmp (call.mode, "valid"))
          why = feval (s.check, args, out);
          if (! isempty (why))
            fprintf (log, "W %d %d %s %s\n", k, i, s.name, why);
            status = 6;
          endif
        endif
        if (strcmp (s.name, "growCountTree") && ! isempty (out))
          history{end + 1} = out{1};
        endif
      catch err
        tag = "E";
        if (verbose)
          printf ("  refused: %s (%s)\n", err.message, err.identifier);
        endif
        ## A message of the plug-in's own; others (a result slot the call left unset, the host's
        ## out-of-memory) come from the host.
        own = strncmp (err.message, [s.name ": "], numel (s.name) + 2);
        if (own && isempty (regexp (err.identifier, ["^dagkernels:" s.name ":\\w+$"], "once")))
          fprintf (log, "I %d %d %s\n", k, i, s.name);
          status = 5;
        endif
      end_try_catch
      status = fuzz_step_end (log, tag, k, i, s.name, toc (t0), status);
      if (! isequal (before, fuzz_digest (args)))
        fprintf (log, "M %d %d %s\n", k, i, s.name);
        status = 2;
      endif
    endfor
    if (! strcmp (call.mode, "clear") && ! isempty (tag))
      fprintf (log, "C %d %s %s %s\n", k, call.mode, call.steps{end}.name, tag);
    endif
  endfor
  bad = health (names);
  if (isempty (bad))
    fprintf (log, "H ok\n");
  else
    fprintf (log, "H bad %s\n", bad);
    status = 3;
  endif
  fclose (log);
endfunction

## The plug-ins of the list (plugin_names) that are built.
function names = available_plugins ()
  names = plugin_names ();
  names = names(cellfun (@(n) exist (n) == 3, names));
endfunction

## Arguments with their references filled in: the first output of an earlier step of the call,
## or a handle of the batch's history, live, stale or forged from it.
function args = resolve (args, outs, history)
  for j = 1:numel (args)
    r = args{j};
    if (! isstruct (r) || ! isfield (r, "fuzz_ref"))
      continue;
    endif
    h = uint32 (7);
    if (strcmp (r.fuzz_ref, "step") && numel (outs) >= r.index && ! isempty (outs{r.index}))
      h = outs{r.index}{1};
    elseif (strcmp (r.fuzz_ref, "hist") && ! isempty (history))
      h = history{end - mod(r.index - 1, numel (history))};
    endif
    switch (r.op)
      case "plus",   h = h + 1;
      case "minus",  h = h - 1;
      case "double", h = double (h);
      case "int32",  h = int32 (h);
      case "pair",   h = [h, h];
      case "empty",  h = zeros (1, 0, "uint32");
      case "max",    h = intmax ("uint32");
      case "zero",   h = uint32 (0);
      case "high",   h = bitor (uint32 (h), uint32 (2^31));
    endswitch
    args{j} = h;
  endfor
endfunction

## A few results known by heart, read after the batch: a plug-in that corrupted the host's heap
## or a module's state shows here if it did not crash.
function bad = health (names)
  bad = "";
  try
    if (sum (ones (50) (:)) != 2500)
      bad = "host arithmetic";
    elseif (any (strcmp (names, "treeSlotCount")) && treeSlotCount () != 5)
      bad = "treeSlotCount";
    elseif (any (strcmp (names, "pairLogSum")) && pairLogSum (0, 0) != log (2))
      bad = "pairLogSum";
    elseif (all (ismember ({"growCountTree", "queryCountTree"}, names)))
      h = growCountTree ([1 1 1; 1 2 1; 2 2 2], [2 2 2], 4);
      if (! isequal (queryCountTree (h, [1 2], [2 2]), [1 1; 0 1]))
        bad = "queryCountTree";
      endif
    endif
  catch err
    bad = ["health check failed: ", err.message];
  end_try_catch
endfunction
