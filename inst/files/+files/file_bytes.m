## bytes = files.file_bytes (caller, file, perByte)
## The whole of `file` as a row of uint8, read as it stands (no decoding of its text). Before
## anything is opened the name must be a regular file (a pipe would block the session in fopen, a
## device such as /dev/zero never ends), and perByte times its size (the memory the caller's
## parse needs per byte of file, default 1) must fit in what the system can give (dagk.memory_fits:
## up to 64 MiB always does): otherwise the call is refused with the figures. The file is closed
## on every path.
## Identifiers dagkernels:<caller>:<reason>: not_found, folder, not_regular, memory, cannot_open,
## short_read.
function bytes = file_bytes (caller, file, perByte)
  if (nargin < 3)
    perByte = 1;
  endif
  [info, err, msg] = stat (file);
  if (err != 0)
    dagk.fail (caller, "not_found", "cannot open '%s': %s", file, msg);
  endif
  if (S_ISDIR (info.mode))
    dagk.fail (caller, "folder", "'%s' is a folder; a file name is expected", file);
  endif
  if (! S_ISREG (info.mode))
    dagk.fail (caller, "not_regular",
               "'%s' is not a regular file (a pipe, device or socket); a file name is expected", file);
  endif
  need = perByte * max (info.size, 1);
  dagk.memory_fits (need, caller, sprintf ("reading '%s' (%s)", file, amount (info.size)));
  [fid, msg] = fopen (file, "r");
  if (fid < 0)
    dagk.fail (caller, "cannot_open", "cannot open '%s': %s", file, msg);
  endif
  closing = onCleanup (@() fclose (fid));
  [bytes, count] = fread (fid, Inf, "*uint8");
  bytes = bytes';
  if (count != info.size)
    dagk.fail (caller, "short_read", "read %d of the %d bytes of '%s'", count, info.size, file);
  endif
endfunction

## A file's size in the units of the memory figures (1 GB = 1e9 bytes).
function t = amount (b)
  if (b >= 1e9)
    t = sprintf ("%.1f GB", b / 1e9);
  elseif (b >= 1e6)
    t = sprintf ("%.1f MB", b / 1e6);
  else
    t = sprintf ("%d bytes", b);
  endif
endfunction

%!test
%! f = tempname ();
%! fid = fopen (f, "w"); fwrite (fid, uint8 ([0 10 200])); fclose (fid);
%! assert (files.file_bytes ("read_bif", f), uint8 ([0 10 200]));
%! delete (f);
%!error <read_bif: '/dev/zero' is not a regular file> files.file_bytes ("read_bif", "/dev/zero")
%!error <read_bif: '.' is a folder> files.file_bytes ("read_bif", ".")
%!error <read_bif: cannot open> files.file_bytes ("read_bif", tempname ())
%!test
%! f = tempname ();
%! fid = fopen (f, "w"); fwrite (fid, "abc"); fclose (fid);
%! before = numel (fopen ("all"));
%! try
%!   files.file_bytes ("read_records", f, 1e30);
%! catch err
%!   assert (err.identifier, "dagkernels:read_records:memory");
%!   assert (! isempty (regexp (err.message, "^read_records: reading '.*' \\(3 bytes\\) takes [\\d.]+ GB of memory; the system can give")), err.message);
%! end_try_catch
%! assert (numel (fopen ("all")), before);
%! delete (f);
