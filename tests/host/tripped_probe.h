// Test-only interrupt probes that answer "interrupted" from their n-th question or from a set
// time on, from any thread, so kernel tests can stop a long call without a host or a signal.
#pragma once

#include <atomic>
#include <chrono>

#include "host/interrupt.h"

namespace dagk_test {

inline std::atomic<long> gQuestionsLeft{0};
inline bool tripAfterQuestions() { return gQuestionsLeft.fetch_sub(1) <= 0; }

// Installs the probe for one scope, n questions answered "go on" first, and removes it after.
class TrippedProbe {
 public:
  explicit TrippedProbe(long n) {
    gQuestionsLeft.store(n);
    dagk::setInterruptProbe(&tripAfterQuestions);
  }
  ~TrippedProbe() { dagk::setInterruptProbe(nullptr); }
  TrippedProbe(const TrippedProbe&) = delete;
  TrippedProbe& operator=(const TrippedProbe&) = delete;
};

using Clock = std::chrono::steady_clock;
inline std::atomic<Clock::rep> gTripAt{0};

// Answers "interrupted" from a set time on, as a user's Ctrl-C would arrive.
inline bool tripAtTime() { return Clock::now().time_since_epoch().count() >= gTripAt.load(); }

// The longest a kernel may take to stop after the probe trips. Kernels ask every few
// milliseconds on an idle machine; the bound leaves room for a busy two-core machine and for a
// sanitizer build (three times slower or more), and stays far below the seconds that a kernel
// which never asked would run on.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr double kStopLatency = 1.0;
#else
inline constexpr double kStopLatency = 0.3;
#endif

// Installs tripAtTime for one scope, tripping `delay` seconds after construction; latency()
// is the time from the trip to the call of latency() (made right after the kernel ended).
class TimedProbe {
 public:
  explicit TimedProbe(double delay) {
    trip_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(delay));
    gTripAt.store(trip_.time_since_epoch().count());
    dagk::setInterruptProbe(&tripAtTime);
  }
  ~TimedProbe() { dagk::setInterruptProbe(nullptr); }
  double latency() const { return std::chrono::duration<double>(Clock::now() - trip_).count(); }
  TimedProbe(const TimedProbe&) = delete;
  TimedProbe& operator=(const TimedProbe&) = delete;

 private:
  Clock::time_point trip_;
};

}  // namespace dagk_test
