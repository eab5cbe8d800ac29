// The one memory policy of the plug-ins: a call whose working memory would exceed what the system
// can give now, less a reserve for the host and the rest of the machine, is refused at once with
// the figures, before it allocates, rather than left to die of out-of-memory halfway. Entry units
// only (the refusal goes through the host's error routine); availableMemory is host-free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

#include "host/mexhost.h"

namespace dagk {

// Left over for the host itself, its result arrays and the rest of the system: the long kernels
// run for seconds to minutes, and a machine whose last gigabyte they took would start killing
// processes, this one first.
constexpr uint64_t kMemoryReserve = 1000000000;  // 1 GB

// The bytes the system could give this process now without swapping (MemAvailable on Linux),
// or 0 when that cannot be told.
inline uint64_t systemMemory() {
  if (FILE* in = std::fopen("/proc/meminfo", "r")) {
    char line[256];
    unsigned long long kb = 0;
    bool found = false;
    while (std::fgets(line, sizeof line, in) != nullptr)
      if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) {
        found = true;
        break;
      }
    std::fclose(in);
    if (found) return static_cast<uint64_t>(kb) * 1024;
  }
  const long pages = sysconf(_SC_AVPHYS_PAGES);
  const long page = sysconf(_SC_PAGESIZE);
  if (pages > 0 && page > 0) return static_cast<uint64_t>(pages) * static_cast<uint64_t>(page);
  return 0;
}

// The address space this process may still take under its limit (ulimit -v), or UINT64_MAX
// when it has none: past it every allocation fails, however much memory the system has.
inline uint64_t addressSpaceLeft() {
  struct rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
  unsigned long long pages = 0;
  if (FILE* in = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(in, "%llu", &pages) != 1) pages = 0;
    std::fclose(in);
  }
  const uint64_t used = static_cast<uint64_t>(pages) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  const uint64_t cap = static_cast<uint64_t>(limit.rlim_cur);
  return used < cap ? cap - used : 1;
}

// What this process can be given now: the system's available memory, within its own
// address-space limit; 0 when neither can be told.
inline uint64_t availableMemory() {
  const uint64_t system = systemMemory();
  const uint64_t left = addressSpaceLeft();
  if (system == 0) return left == UINT64_MAX ? 0 : left;
  return system < left ? system : left;
}

// Whole bytes of a count of elements of a size, saturating instead of wrapping: a request too
// large to count is refused like any other too large.
inline uint64_t bytesOf(uint64_t count, uint64_t size) {
  uint64_t r;
  return __builtin_mul_overflow(count, size, &r) ? UINT64_MAX : r;
}
inline uint64_t addBytes(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

// Scratch of n elements left uninitialised, for an array its reader fills in full: a vector would
// clear it first, and for a long list that clearing alone (hundreds of megabytes) runs for a
// noticeable time without answering Ctrl-C, where the reader's own loop would have answered.
template <class T>
std::unique_ptr<T[]> uninitialized(size_t n) {
  return std::unique_ptr<T[]>(new T[n > 0 ? n : 1]);
}

// The one out-of-memory refusal: `work` says what the memory is for ("scoring 5 families of 1000
// records"). Also the message of a call whose allocation failed after the check let it through
// (another process took the memory meanwhile).
[[noreturn]] inline void failMemory(uint64_t bytes, const char* work) {
  const double gb = 1e9;
  const uint64_t available = availableMemory();
  if (available == 0)
    failf("memory", "%s takes %.2f GB of memory, which the system could not give", work,
          bytes / gb);
  failf("memory", "%s takes %.2f GB of memory; the system can give %.2f GB, less %.0f GB kept for "
        "the rest of the system", work, bytes / gb, available / gb, kMemoryReserve / gb);
}

// Work this small is never refused: its allocations succeed even when the system is short of
// the reserve (other processes come and go), and refusing a call of a few kilobytes then would
// only stop a user's script for nothing.
constexpr uint64_t kNeverRefused = uint64_t{64} << 20;  // 64 MiB

// Refuses work that would not fit in what the system can give now, less the reserve. Where the
// system cannot tell, the work is let through (and a failed allocation refused by failMemory).
inline void requireMemory(uint64_t bytes, const char* work) {
  if (bytes <= kNeverRefused) return;
  const uint64_t available = availableMemory();
  if (available != 0 && addBytes(bytes, kMemoryReserve) > available) failMemory(bytes, work);
}

}  // namespace dagk
