## bytes = dagk.memory_available ()
## What this process can be given now, as the plug-ins tell it (host/memory.h): the system's
## available memory (MemAvailable) within what is left under the process's address-space limit
## (`ulimit -v`), whichever is smaller; Inf where neither can be told (no /proc). The reserve
## for the rest of the system is dagk.memory_fits's to take off.
function bytes = memory_available ()
  bytes = Inf;
  v = field_kb (proc_file ("/proc/meminfo"), "MemAvailable:");
  if (! isempty (v))
    bytes = v * 1024;
  endif
  tok = regexp (proc_file ("/proc/self/limits"), 'Max address space\s+(\d+)', "tokens", "once");
  if (! isempty (tok))
    used = field_kb (proc_file ("/proc/self/status"), "VmSize:");
    if (! isempty (used))
      bytes = min (bytes, max (str2double (tok{1}) - used * 1024, 0));
    endif
  endif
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
