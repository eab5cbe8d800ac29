## files.write_file (caller, file, bytes)
## Writes bytes (text or uint8) as the whole of `file`, or fails with an error: the bytes go to
## a scratch name in the same folder, which replaces `file` (rename, so at once) only after
## closing it succeeded and its size on disk is the size written. A full disk or a file-size
## limit therefore ends in an error and leaves a file that stood there as it was. A symbolic link
## is followed; a name that is a folder, a device or a pipe is refused (a writer replaces files).
## A file that a plain open for writing refuses (write-protected) is refused the same way; a file
## that stood there keeps its mode (a private file stays private) and, where the process may
## give it, its owner and group.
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
  old = [];
  if (err == 0)
    ## Replacing needs only the folder's permission; writing in place needs the file's.
    [fid, msg] = fopen (target, "r+");
    if (fid < 0)
      dagk.fail (caller, "cannot_open", "cannot open '%s' for writing: %s", file, msg);
    endif
    fclose (fid);
    old = info;
  endif
  [folder, base, ext] = fileparts (target);
  if (isempty (folder))
    folder = ".";
  endif
  ## tempname's own random part, in the target's folder (tempname itself would fall back to the
  ## system's scratch folder, where a rename may cross file systems). The name's start is kept
  ## short, so that the scratch name is no longer than the longest name the system takes.
  [~, unique] = fileparts (tempname ());
  name = [base ext];
  scratch = fullfile (folder, ["." name(1:min (end, kept_name_bytes ())) "." unique]);
  if (isempty (old))
    [fid, msg] = fopen (scratch, "w");
  else
    ## Made with the old file's permission bits from the start, so that a private file's new
    ## contents are never readable by others, not even for a moment.
    mask = umask (octal_digits (bitand (bitcmp (uint32 (old.mode)), 438)));
    [fid, msg] = fopen (scratch, "w");
    umask (mask);
  endif
  if (fid < 0)
    dagk.fail (caller, "cannot_open", "cannot open '%s' for writing: %s", file, msg);
  endif
  done = false;
  unwind_protect
    count = fwrite (fid, bytes, "uint8");
    status = fclose (fid);
    fid = -1;
    [info, err] = stat (scratch);
    written = merge (err == 0, info.size, 0);
    if (count != numel (bytes) || status != 0 || written != numel (bytes))
      dagk.fail (caller, "write_failed",
                 "could not write all of '%s': %d of its %d bytes reached the disk (is it full?)",
                 file, written, numel (bytes));
    endif
    if (! isempty (old))
      keep_mode_and_owner (scratch, old);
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
      files.remove_file (scratch);
    endif
  end_unwind_protect
endfunction

## The bytes of a name kept in its scratch name: a name of up to 255 bytes stays one the system
## takes with the dot, the dot and tempname's part added.
function n = kept_name_bytes ()
  n = 200;
endfunction

## A mode's bits written as the decimal number whose digits are its octal digits, as umask takes
## and returns them.
function d = octal_digits (bits)
  d = str2double (dec2base (double (bits), 8));
endfunction

## The old file's bits beyond read and write (execute, set-id, sticky), and its owner and group
## where they differ from the scratch file's: the system's own tools, given the name through the
## environment so that no name is ever read by a shell. An owner the process may not give is
## left as it is (only the system's administrator may give a file away).
function keep_mode_and_owner (scratch, old)
  [now, err] = stat (scratch);
  if (err != 0)
    return;
  endif
  ## The owner first: a change of owner clears the set-id bits.
  commands = {};
  if (old.uid != now.uid || old.gid != now.gid)
    commands{end+1} = sprintf ("chown %d:%d -- \"$DAGK_SCRATCH\" 2>/dev/null", old.uid, old.gid);
  endif
  if (bitand (old.mode, 4095) != bitand (now.mode, 4095) || ! isempty (commands))
    commands{end+1} = sprintf ("chmod %s -- \"$DAGK_SCRATCH\"", dec2base (bitand (old.mode, 4095), 8));
  endif
  if (! isempty (commands))
    before = getenv ("DAGK_SCRATCH");
    setenv ("DAGK_SCRATCH", scratch);
    unwind_protect
      system (strjoin (commands, "; "));
    unwind_protect_cleanup
      setenv ("DAGK_SCRATCH", before);
    end_unwind_protect
  endif
endfunction


%!test
%! f = tempname ();
%! files.write_file ("write_bif", f, "one\n");
%! files.write_file ("write_bif", f, uint8 ([116 119 111 0 10]));
%! assert (fileread (f), ["two" char(0) "\n"]);
%! delete (f);
%!error <write_bif: '/dev/full' is not a regular file> files.write_file ("write_bif", "/dev/full", "x")
%!error <write_bif: '.' is a folder> files.write_file ("write_bif", ".", "x")
%!error <write_bif: cannot open '[^']*' for writing> files.write_file ("write_bif", fullfile (tempname (), "x.bif"), "x")
