## assert_stale (h): queryCountTree and printCountTree both refuse handle h as stale.
## A file of its own, so that it survives the clear all of the handle tests.
function assert_stale (h)
  msg = "is stale: its pool has been rebuilt or emptied";
  for f = {@() queryCountTree(h, 1, 2), @() printCountTree(h)}
    try
      f{1} ();
    catch err
      assert (! isempty (strfind (err.message, msg)), err.message);
      continue;
    end_try_catch
    error ("handle %d was not refused", h);
  endfor
endfunction
