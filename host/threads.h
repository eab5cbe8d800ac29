// The one thread policy of every family: how many threads a call runs on, how a range of
// independent elements is shared out, and the scheduler of the subset dynamic programmes.
// Host-free: kernels, kernel tests and benchmarks include it.
//
// Plain std::threads started per call, not an OpenMP team: a thread that cannot be started
// (the process is out of threads or address space) only costs speed, where an OpenMP runtime
// ends the whole process. Every form here gives the same results for any thread count.
//
// Interruption and failure: one protocol (WorkerStop) for every form here and every kernel that
// runs workers of its own. Workers ask it between pieces of work and stop taking more; the
// calling thread throws Interrupted, or what a worker threw, only after every worker has joined.
//
// Call these from the thread that runs the kernel, not from inside one another's work: every
// call starts up to threadCount() threads of its own.
#pragma once

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "host/interrupt.h"

namespace dagk {

// An explicit request (tests and benchmarks pin the count) is honoured up to this many threads,
// more than there are cores so that a test can oversubscribe a small machine.
constexpr int kMaxRequestedThreads = 256;

// The cores this process may run on: its affinity mask, which a container or `taskset` narrows.
inline int coresAvailable() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  const unsigned h = std::thread::hardware_concurrency();
  return h > 0 ? static_cast<int>(std::min<unsigned>(h, kMaxRequestedThreads)) : 1;
}

// The first number of OMP_NUM_THREADS (the variable may list one per nesting level, "8,2"),
// or 0 when it is unset, empty, zero or not a number. Huge values saturate rather than wrap.
inline int threadsFromEnvironment() {
  const char* s = std::getenv("OMP_NUM_THREADS");
  if (s == nullptr) return 0;
  while (*s == ' ' || *s == '\t') ++s;
  int n = 0;
  bool digits = false;
  for (; *s >= '0' && *s <= '9'; ++s) {
    digits = true;
    n = n > 100000000 ? n : n * 10 + (*s - '0');
  }
  while (*s == ' ' || *s == '\t') ++s;
  if (!digits || (*s != '\0' && *s != ',')) return 0;
  return n;
}

// `requested` > 0 is taken as it is, up to kMaxRequestedThreads; 0 or less means OMP_NUM_THREADS
// when it names a count, capped at the cores the process may use, and those cores otherwise.
inline int threadCount(int requested) {
  if (requested > 0) return std::min(requested, kMaxRequestedThreads);
  const int cores = coresAvailable();
  const int asked = threadsFromEnvironment();
  return asked > 0 ? std::min(asked, cores) : cores;
}

// How a call's workers stop together and how their end reaches the calling thread. A worker
// asks stopAsked() between pieces of work and takes no more once it is true: another worker
// failed or saw an interrupt, or the host asks now. A worker's piece runs under run(), which
// keeps the first exception any worker throws and stops the others. Once every worker has
// joined, the calling thread calls finish(): it rethrows that exception, or throws Interrupted
// when the call was interrupted.
class WorkerStop {
 public:
  bool stopAsked() {
    if (stopped()) return true;
    if (interruptRequested()) {
      stop();
      return true;
    }
    return false;
  }
  // Without asking the host: for a worker's inner loops between its looks at the host.
  bool stopped() const { return stop_.load(std::memory_order_relaxed); }
  void stop() { stop_.store(true, std::memory_order_relaxed); }

  // Runs piece(); false when it threw, its exception kept when it is the call's first.
  template <class Fn>
  bool run(Fn&& piece) noexcept {
    try {
      piece();
      return true;
    } catch (...) {
      if (!failed_.exchange(true)) failure_ = std::current_exception();
      stop();
      return false;
    }
  }

  // For the calling thread, once every worker has joined.
  void finish() const {
    if (failure_) std::rethrow_exception(failure_);
    interruptPoint();
    if (stopped()) throw Interrupted{};
  }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<bool> failed_{false};
  std::exception_ptr failure_;
};

// Runs work(w) for w = 0 .. k-1, worker 0 on the calling thread and the others on threads started
// here, k at most `threads`; returns k. Fewer run when the system refuses more threads, so `work`
// must finish the job with any number of workers. `work` must not throw.
template <class Fn>
int runWorkers(int threads, Fn&& work) {
  std::vector<std::thread> helpers;
  try {
    helpers.reserve(static_cast<size_t>(std::max(0, threads - 1)));
    for (int w = 1; w < threads; ++w) helpers.emplace_back([&work, w] { work(w); });
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
  work(0);
  for (std::thread& h : helpers) h.join();
  return static_cast<int>(helpers.size()) + 1;
}

// Below about this many elements per thread, starting the threads costs more than it saves.
constexpr size_t kElementGrain = 32768;

// The number of workers parallelFor uses for n elements in pieces of `grain`: size per-worker
// accumulators by it.
inline int parallelWorkers(size_t n, size_t grain, int threads = 0) {
  const size_t pieces = n / std::max<size_t>(grain, 1);
  if (pieces <= 1) return 1;
  return static_cast<int>(std::min<size_t>(static_cast<size_t>(threadCount(threads)), pieces));
}

// Calls fn(worker, lo, hi) over [0, n) in pieces of `grain` elements (the last one longer), on at
// most parallelWorkers(n, grain, threads) workers, 0 <= worker < that count; the pieces go to
// whichever worker is free, so fn must treat every element alone (or gather per worker what does
// not depend on the order, like counts or a maximum). Between pieces the workers ask the stop
// (the caller's `shared` one, which fn may ask within a piece, or one of the call's own); fn may
// return early once it is set. Throws Interrupted, or what fn threw, once every worker has
// stopped (WorkerStop::finish).
template <class Fn>
void parallelForWorker(size_t n, size_t grain, int threads, Fn fn, WorkerStop* shared = nullptr) {
  grain = std::max<size_t>(grain, 1);
  const size_t pieces = std::max<size_t>(n / grain, 1);
  const int workers = parallelWorkers(n, grain, threads);
  std::atomic<size_t> next{0};
  WorkerStop own;
  WorkerStop& stop = shared != nullptr ? *shared : own;
  runWorkers(workers, [&](int w) {
    for (;;) {
      if (stop.stopAsked()) return;
      const size_t p = next.fetch_add(1, std::memory_order_relaxed);
      if (p >= pieces) return;
      const size_t lo = p * grain;
      const size_t hi = p + 1 == pieces ? n : lo + grain;
      if (!stop.run([&] { fn(w, lo, hi); })) return;
    }
  });
  stop.finish();
}

// Calls fn(lo, hi) over [0, n) in pieces of at least `grain` elements, as parallelForWorker does.
template <class Fn>
void parallelFor(size_t n, size_t grain, Fn fn, int threads = 0, WorkerStop* shared = nullptr) {
  parallelForWorker(n, grain, threads, [&fn](int, size_t lo, size_t hi) { fn(lo, hi); }, shared);
}

// ---- the subset-block scheduler ---------------------------------------------------------------
// A subset dynamic programme over masks of n bits, split into 2^highBits blocks by the high bits:
// block h holds the masks whose high part is h. Every subset of a mask lies in its own block or in
// a block whose high part lacks some of the mask's bits, so block h may run once the popcount(h)
// blocks "h without one bit" are done.

// A waiting thread spins for a few microseconds, then sleeps in short naps: an idle core lets
// the system move a paused thread of ours (on a busy machine) onto it, where a spinning thread
// would keep the core and the wait would last a whole time slice.
constexpr int kSpinsBeforeNap = 200;
constexpr auto kNap = std::chrono::microseconds(20);

inline void pauseCore() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

// Runs block(h) for every h < 2^highBits (highBits <= 30) on up to `threads` workers (0: the
// default count), each block after the blocks it reads. block may return early once
// interruptRequested() is true; the scheduler then stops handing out blocks and throws
// Interrupted, or what a block threw, when every worker has stopped.
template <class Fn>
void runSubsetBlocks(int32_t highBits, int threads, Fn block) {
  const uint32_t blocks = uint32_t{1} << highBits;
  const int use = std::min<int64_t>(threadCount(threads), blocks);
  if (use <= 1) {
    // Increasing order finishes every block's needs first.
    for (uint32_t h = 0; h < blocks; ++h) {
      interruptPoint();
      block(h);
    }
    interruptPoint();
    return;
  }
  // Ready blocks are queued in the order they become ready; each queue slot is written once. A
  // thread takes the next slot and waits only until some block is ready there, so a thread held
  // up elsewhere delays only the blocks that need its own.
  std::vector<std::atomic<uint32_t>> pending(blocks);
  std::vector<std::atomic<uint32_t>> queue(blocks);  // block + 1; 0 while the slot is empty
  for (uint32_t h = 0; h < blocks; ++h) {
    pending[h].store(__builtin_popcount(h), std::memory_order_relaxed);
    queue[h].store(0, std::memory_order_relaxed);
  }
  queue[0].store(1, std::memory_order_relaxed);  // block 0, the only one that needs none
  std::atomic<uint32_t> queued{1}, taken{0};
  WorkerStop stop;
  // The block queued at `slot`, or none (-1) once the call is interrupted.
  auto waitFor = [&](uint32_t slot) -> int64_t {
    for (int spins = 0;;) {
      if (const uint32_t v = queue[slot].load(std::memory_order_acquire)) return int64_t{v} - 1;
      if (stop.stopAsked()) return -1;
      if (spins < kSpinsBeforeNap) {
        ++spins;
        pauseCore();
      } else {
        std::this_thread::sleep_for(kNap);
      }
    }
  };
  // Any number of workers finishes the queue, so a thread that cannot be started only costs speed.
  runWorkers(use, [&](int) {
    for (;;) {
      if (stop.stopAsked()) return;
      const uint32_t slot = taken.fetch_add(1, std::memory_order_relaxed);
      if (slot >= blocks) return;
      const int64_t got = waitFor(slot);
      if (got < 0) return;
      const uint32_t h = static_cast<uint32_t>(got);
      if (!stop.run([&] { block(h); })) return;
      // The last block to finish among a superset's needs queues it; acq_rel carries every one
      // of their writes to the thread that takes it.
      for (uint32_t free = (blocks - 1) & ~h; free != 0; free &= free - 1) {
        const uint32_t up = h | (free & (0u - free));
        if (pending[up].fetch_sub(1, std::memory_order_acq_rel) != 1) continue;
        const uint32_t at = queued.fetch_add(1, std::memory_order_relaxed);
        queue[at].store(up + 1, std::memory_order_release);
      }
    }
  });
  stop.finish();
}

}  // namespace dagk
