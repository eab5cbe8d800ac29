## [fits, free] = dagk.memory_fits (need)
## dagk.memory_fits (need, caller, work)
## The package's side of the plug-ins' one memory policy (host/memory.h), with the same figures:
## work that needs `need` bytes fits when it is at most 64 MiB (never refused: its allocations
## succeed even when the system is short of the reserve, and refusing a few kilobytes would only
## stop a user's script for nothing) or when it and a reserve of 1 GB for the rest of the system
## fit in dagk.memory_available (), which `free` gives; where the system cannot tell, the work
## goes ahead. With a caller, work that does not fit is refused through dagk.fail with the
## plug-ins' message, work saying what the memory is for ("drawing 10 records of 2 variables"),
## and the plug-ins' identifier for it, dagkernels:<caller>:memory.
function [fits, free] = memory_fits (need, caller, work)
  ## The same figures as kNeverRefused and kMemoryReserve in host/memory.h.
  kNeverRefused = 64 * 2^20;
  kReserve = 1e9;
  ## Small work needs no look at the system (which reads files), unless the caller asks.
  if (nargout < 2 && need <= kNeverRefused)
    fits = true;
    return;
  endif
  free = dagk.memory_available ();
  fits = need <= kNeverRefused || need + kReserve <= free;
  if (nargin > 1 && ! fits)
    kGB = 1e9;
    dagk.fail (caller, "memory",
               "%s takes %.2f GB of memory; the system can give %.2f GB, less %.0f GB kept for the rest of the system",
               work, need / kGB, free / kGB, kReserve / kGB);
  endif
endfunction

%!test
%! assert (dagk.memory_fits (0));
%! assert (dagk.memory_fits (64 * 2^20));
%! [fits, free] = dagk.memory_fits (1e30);
%! assert (! fits);
%! assert (free >= 0 && free < 1e30);
%! dagk.memory_fits (1e6, "f", "reading");
%!error <f: holding a terabyte takes 1000.00 GB of memory; the system can give [\d.]+ GB, less 1 GB kept for the rest of the system$>
%! dagk.memory_fits (1e12, "f", "holding a terabyte");
%!error id=dagkernels:f:memory dagk.memory_fits (1e30, "f", "holding")
