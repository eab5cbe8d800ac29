## expect_error (f, msg)
## Calls f and asserts that it fails with exactly the message msg (the plug-in's name included).
function expect_error (f, msg)
  try
    f ();
  catch err
    assert (err.message, msg);
    return;
  end_try_catch
  error ("expect_error: no error raised; expected \"%s\"", msg);
endfunction
