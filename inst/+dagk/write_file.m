## dagk.write_file (caller, file, bytes)
## Writes bytes (text or uint8) as the whole of `file`, or fails with an error: the bytes go to
## a scratch name in the same folder, which replaces `file` (rename, so at once) only after
## closing it succeeded and its size on disk is the size written. A full disk or a file-size
## limit therefore ends in an error and leaves a file that stood there as it was. A symbolic link
## is followed; a name that is a folder, a device or a pipe is refused (a writer replaces files).
## Identifiers dagkernels:<caller>:<reason>: folder, not_regular, cannot_open, write_failed.
function write_file (caller, file, bytes)
  target = file;
  [info, err] = lstat (file);
  if (err == 0 && S_ISLNK (info.mode))
    [target, status] = canonicalize_file_name (file);
    if (status != 0)
      dagk.fail (caller, "cannot_open", "cannot open '%s' for writing: a link to nothing", file);
    endif
    [info, err] = stat (target);
  endif
  if (err == 0)
    if (S_ISDIR (info.mode))
      dagk.fail (caller, "folder", "'%s' is a folder; a file name is expected", file);
    elseif (! S_ISREG (info.mode))
      dagk.fail (caller, "not_regular",
                 "'%s' is not a regular file (a device or pipe); the writers replace files only", file);
    endif
  endif
  [folder, base, ext] = fileparts (target);
  if (isempty (folder))
    folder = ".";
  endif
  ## tempname's own random part, in the target's folder (tempname itself would fall back to the
  ## system's scratch folder, where a rename may cross file systems).
  [~, unique] = fileparts (tempname ());
  scratch = fullfile (folder, ["." base ext "." unique]);
  [fid, msg] = fopen (scratch, "w");
  if (fid < 0)
    dagk.fail (caller, "cannot_open", "cannot open '%s' for writing: %s", file, msg);
  endif
  done = false;
  unwind_protect
    count = fwrite (fid, bytes, "uint8");
    status = fclose (fid);
    fid = -1;
    [info, err] = stat (scratch);
    written = ifelse (err == 0, info.size, 0);
    if (count != numel (bytes) || status != 0 || written != numel (bytes))
      dagk.fail (caller, "write_failed",
                 "could not write all of '%s': %d of its %d bytes reached the disk (is it full?)",
                 file, written, numel (bytes));
    endif
    [err, msg] = rename (scratch, target);
    if (err != 0)
      dagk.fail (caller, "write_failed", "could not write '%s': %s", file, msg);
    endif
    done = true;
  unwind_protect_cleanup
    if (fid >= 0)
      fclose (fid);
    endif
    if (! done)
      dagk.remove_file (scratch);
    endif
  end_unwind_protect
endfunction

function v = ifelse (c, a, b)
  if (c)
    v = a;
  else
    v = b;
  endif
endfunction

%!test
%! f = tempname ();
%! dagk.write_file ("write_bif", f, "one\n");
%! dagk.write_file ("write_bif", f, uint8 ([116 119 111 0 10]));
%! assert (fileread (f), ["two" char(0) "\n"]);
%! delete (f);
%!error <write_bif: '/dev/full' is not a regular file> dagk.write_file ("write_bif", "/dev/full", "x")
%!error <write_bif: '.' is a folder> dagk.write_file ("write_bif", ".", "x")
%!error <write_bif: cannot open '[^']*' for writing> dagk.write_file ("write_bif", fullfile (tempname (), "x.bif"), "x")
