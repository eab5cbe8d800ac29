// Interruption points for long kernels. Host-free: the entry unit installs a probe that reads the
// host's pending-interrupt flag; kernels only ask whether to stop, every few milliseconds of work.
#pragma once

#include <atomic>

namespace dagk {

// Thrown by interruptPoint() when the user asked to stop. The entry unit turns it into the
// "interrupted" error; kernels keep their scratch in RAII holders so nothing leaks on the way out.
struct Interrupted {};

// Answers true once the host has an interrupt pending. Must be cheap and safe to call from any
// thread (it only reads a flag).
using InterruptProbe = bool (*)();

// One probe per module: each plug-in links its own copy of this header's state. Null (the default,
// and what the kernel tests and benchmarks run with) means a call is never interrupted.
inline std::atomic<InterruptProbe> gInterruptProbe{nullptr};

// Set once the probe has answered true, and kept until the next probe is installed: a kernel
// that stopped early because of an interrupt must also be told so at its next interruption
// point, whatever the host's flag says by then.
inline std::atomic<bool> gInterruptSeen{false};

// Installed by the entry unit at the start of every call; also forgets an earlier interrupt.
inline void setInterruptProbe(InterruptProbe probe) {
  gInterruptSeen.store(false, std::memory_order_relaxed);
  gInterruptProbe.store(probe, std::memory_order_relaxed);
}

inline bool interruptRequested() {
  if (gInterruptSeen.load(std::memory_order_relaxed)) return true;
  const InterruptProbe probe = gInterruptProbe.load(std::memory_order_relaxed);
  if (probe == nullptr || !probe()) return false;
  gInterruptSeen.store(true, std::memory_order_relaxed);
  return true;
}

// For the calling thread only: worker threads test interruptRequested(), stop taking work, and
// leave the throw to the thread that started them, after they have joined.
inline void interruptPoint() {
  if (interruptRequested()) throw Interrupted{};
}

}  // namespace dagk
