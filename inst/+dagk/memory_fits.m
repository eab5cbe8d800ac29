## [fits, free] = dagk.memory_fits (need)
## Whether work that needs `need` bytes may go ahead: the package's side of the plug-ins' memory
## policy (host/memory.h). Work of at most 64 MiB is never refused, as there: its allocations
## succeed even when the system is short of the reserve, and refusing a read of a few hundred
## bytes would only stop a user's script for nothing (a sanitizer build, whose shadow memory counts
## as address space used, or a tight `ulimit -v` can leave dagk.memory_available at 0). Larger
## work must fit in dagk.memory_available (), which `free` gives for the caller's message.
function [fits, free] = memory_fits (need)
  ## The same figure as kNeverRefused in host/memory.h.
  kNeverRefused = 64 * 2^20;
  ## Small work needs no look at the system (which reads files), unless the caller asks.
  if (nargout < 2 && need <= kNeverRefused)
    fits = true;
    return;
  endif
  free = dagk.memory_available ();
  fits = need <= kNeverRefused || need <= free;
endfunction

%!test
%! assert (dagk.memory_fits (0));
%! assert (dagk.memory_fits (64 * 2^20));
%! [fits, free] = dagk.memory_fits (1e30);
%! assert (! fits);
%! assert (free >= 0 && free < 1e30);
