## problems = check_odd_calls (names, calls, wrong_result)
## Calls each plug-in of the cell `names` with every argument list of the cell `calls`. Each call
## must either answer with a result that wrong_result (name, r, args) accepts (it returns "" for
## a right result) and that the same call repeats, or be refused with a message of the plug-in's
## own ("<name>: ...") and the identifier "dagkernels:<name>:<reason>"; a plug-in that accepts
## none of the calls is named too, since odd arguments it accepts must reach its computing code.
## Returns the problems, one text each.
function problems = check_odd_calls (names, calls, wrong_result)
  problems = {};
  for name = names
    f = str2func (name{1});
    answered = 0;
    for c = 1:numel (calls)
      args = calls{c};
      try
        r = f (args{:});
      catch err
        if (! strncmp (err.message, [name{1} ": "], numel (name{1}) + 2))
          problems{end+1} = sprintf ("%s, call %d: refused by another: %s", name{1}, c, err.message);
        elseif (isempty (regexp (err.identifier, ["^dagkernels:" name{1} ":\\w+$"], "once")))
          problems{end+1} = sprintf ("%s, call %d: refused with the identifier \"%s\": %s", ...
                                     name{1}, c, err.identifier, err.message);
        endif
        continue;
      end_try_catch
      answered++;
      why = wrong_result (name{1}, r, args);
      if (isempty (why) && ! isequaln (f (args{:}), r))
        why = "differs on a second call";
      endif
      if (! isempty (why))
        problems{end+1} = sprintf ("%s, call %d: %s", name{1}, c, why);
      endif
    endfor
    if (answered == 0)
      problems{end+1} = sprintf ("%s accepted none of the calls", name{1});
    endif
  endfor
endfunction
