## bytes = dagk.file_bytes (caller, file)
## The whole of `file` as a row of uint8, read as it stands (no decoding of its text); a file that
## cannot be opened is refused in `caller`'s name, with the system's reason.
function bytes = file_bytes (caller, file)
  [fid, msg] = fopen (file, "r");
  if (fid < 0)
    error ("%s: cannot open '%s': %s", caller, file, msg);
  endif
  bytes = fread (fid, Inf, "*uint8")';
  fclose (fid);
endfunction
