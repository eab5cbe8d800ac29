## bytes = dagk.memory_available ()
## Bytes that this process may still ask for: the system's available memory (MemAvailable) or,
## when the process has an address-space limit, what is left under it, whichever is smaller, less
## a reserve for the interpreter itself. Inf where the system does not say (no /proc).
function bytes = memory_available ()
  ## Left for the session to go on after a refusal or a large result.
  kReserve = 256 * 2^20;
  bytes = Inf;
  info = proc_file ("/proc/meminfo");
  v = field_kb (info, "MemAvailable:");
  if (! isempty (v))
    bytes = v * 1024;
  endif
  limits = proc_file ("/proc/self/limits");
  tok = regexp (limits, 'Max address space\s+(\d+)', "tokens", "once");
  if (! isempty (tok))
    used = field_kb (proc_file ("/proc/self/status"), "VmSize:");
    if (! isempty (used))
      bytes = min (bytes, str2double (tok{1}) - used * 1024);
    endif
  endif
  bytes = max (bytes - kReserve, 0);
endfunction

function txt = proc_file (name)
  txt = "";
  fid = fopen (name, "r");
  if (fid >= 0)
    txt = fread (fid, Inf, "*char")';
    fclose (fid);
  endif
endfunction

function v = field_kb (txt, key)
  tok = regexp (txt, [key '\s+(\d+)'], "tokens", "once");
  v = [];
  if (! isempty (tok))
    v = str2double (tok{1});
  endif
endfunction

%!test
%! b = dagk.memory_available ();
%! assert (isscalar (b) && b >= 0);
