// The host's side of interruption: the probe that reads the host's pending-interrupt flag, and
// the way an entry unit runs its kernel so that Ctrl-C ends the call with "interrupted":
//
//   dagk::runInterruptible([&] { dagk::someKernel(in, n, out); });
//
// Built for Octave by default, where the flag is `octave_interrupt_state` (liboctave). Define
// DAGK_MATLAB to build for MATLAB instead: its flag is read by `utIsInterruptPending` from
// libut (link with -lut); it is then asked from the worker threads too, which MATLAB does not
// document as safe. Entry units only: this header includes the host's own headers.
#pragma once

#include "host/interrupt.h"
#include "host/mexhost.h"

#if defined(DAGK_MATLAB)
extern "C" bool utIsInterruptPending(void);
#else
#include <octave/quit.h>
#endif

namespace dagk {

#if defined(DAGK_MATLAB)

inline bool hostInterruptPending() { return utIsInterruptPending(); }
inline bool hostStopRequested() { return utIsInterruptPending(); }
inline bool hostAnswerSignals() { return false; }

#else

// Octave's signal watcher thread raises octave_interrupt_state on SIGINT and sets
// octave_signal_caught on every signal it catches; the interpreter acts on them only between
// statements. Both are plain words written by that thread, so they are read atomically here.
inline bool hostInterruptPending() {
  return __atomic_load_n(&octave_interrupt_state, __ATOMIC_RELAXED) > 0;
}

// Any pending signal stops the kernel, not only Ctrl-C: the signal may be SIGTERM or SIGHUP,
// which Octave answers by ending the process, and it can do that only once the call returns.
inline bool hostStopRequested() {
  return hostInterruptPending() || __atomic_load_n(&octave_signal_caught, __ATOMIC_RELAXED) != 0;
}

// Lets Octave answer the signals other than Ctrl-C that are pending, as it would between two
// statements: a termination signal ends the process here, and others (a child process ending, a
// user signal) are answered and the call goes on. True when one was pending.
inline bool hostAnswerSignals() {
  if (__atomic_load_n(&octave_signal_caught, __ATOMIC_RELAXED) == 0 || hostInterruptPending())
    return false;
  octave_quit();
  return true;
}

#endif

// For the serial loops an entry unit runs outside runInterruptible (the checks of a long list of
// arguments): call it once per element with the element's index. Every kPollStride elements it
// asks the host; Ctrl-C ends the call with "interrupted", and other pending signals are answered
// as between two statements (a termination signal ends the process here).
constexpr size_t kPollStride = size_t{1} << 16;
inline void pollInterrupt(size_t i) {
  if ((i & (kPollStride - 1)) != kPollStride - 1) return;
  if (hostInterruptPending()) fail("interrupted", "interrupted");
  hostAnswerSignals();
}

// Runs kernel() with the host's probe installed. When Ctrl-C stops it, the call ends with the
// error "interrupted", which ends the statement or script unless the caller catches it (Octave
// forgets the interrupt once the error is caught or reaches the prompt). When another signal
// stopped it and the host lets the process go on, kernel() runs again from the start: it must
// write its outputs whole each time (fill, not add to, what it returns).
template <class Kernel>
void runInterruptible(Kernel&& kernel) {
  // Removed however the kernel ends: a probe left behind would be asked by code that runs
  // outside any call.
  struct InstalledProbe {
    InstalledProbe() { setInterruptProbe(&hostStopRequested); }
    ~InstalledProbe() { setInterruptProbe(nullptr); }
  };
  for (;;) {
    hostAnswerSignals();
    bool stopped = false;
    {
      const InstalledProbe probe;
      try {
        kernel();
      } catch (const Interrupted&) {
        stopped = true;
      }
    }
    if (!stopped) return;
    if (hostInterruptPending() || !hostAnswerSignals()) fail("interrupted", "interrupted");
  }
}

}  // namespace dagk
