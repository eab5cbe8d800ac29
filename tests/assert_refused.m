## assert_refused (f, msg)
## assert_refused (f, part, "part")
## Calls f, a function handle or a cell of them (each is called in turn), and asserts that every
## call fails with exactly the message msg (a plug-in's message begins with its name), or, given
## "part", with a message that holds part. A file on the path, not a test block's function, so
## that it survives a "clear all" in the test that calls it.
function assert_refused (f, msg, how = "exact")
  if (! any (strcmp (how, {"exact", "part"})))
    error ("assert_refused: HOW must be \"exact\" or \"part\", not \"%s\"", how);
  endif
  if (! iscell (f))
    f = {f};
  endif
  for i = 1:numel (f)
    try
      f{i} ();
    catch err
      if (strcmp (how, "exact"))
        ok = strcmp (err.message, msg);
      else
        ok = ! isempty (strfind (err.message, msg));
      endif
      if (! ok)
        error ("assert_refused: %s refused with \"%s\", wanted %s \"%s\"", func2str (f{i}), ...
               err.message, ifelse_text (how), msg);
      endif
      continue;
    end_try_catch
    error ("assert_refused: %s was not refused; wanted %s \"%s\"", func2str (f{i}), ...
           ifelse_text (how), msg);
  endfor
endfunction

function t = ifelse_text (how)
  if (strcmp (how, "exact"))
    t = "the message";
  else
    t = "a message holding";
  endif
endfunction
