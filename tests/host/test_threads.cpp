// The shared thread policy: the count read from OMP_NUM_THREADS and capped, the splitting, the
// subset-block scheduler, and how each of them stops when the call is interrupted.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/interrupt.h"
#include "host/threads.h"
#include "tests/host/tripped_probe.h"

namespace {

// Sets OMP_NUM_THREADS (or unsets it, for null) for one test and restores it afterwards.
class ThreadsVariable {
 public:
  explicit ThreadsVariable(const char* value) {
    const char* old = std::getenv("OMP_NUM_THREADS");
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value != nullptr)
      setenv("OMP_NUM_THREADS", value, 1);
    else
      unsetenv("OMP_NUM_THREADS");
  }
  ~ThreadsVariable() {
    if (had_)
      setenv("OMP_NUM_THREADS", old_.c_str(), 1);
    else
      unsetenv("OMP_NUM_THREADS");
  }

 private:
  bool had_ = false;
  std::string old_;
};

using dagk_test::gQuestionsLeft;
using dagk_test::TrippedProbe;

TEST(ThreadCount, ReadsTheFirstNumberOfTheVariableCappedAtTheCores) {
  const int cores = dagk::coresAvailable();
  ASSERT_GE(cores, 1);
  struct Case {
    const char* value;
    int expected;
  };
  const Case cases[] = {
      {nullptr, cores},   {"", cores},        {"0", cores},         {"abc", cores},
      {"3x", cores},      {"-4", cores},      {"1", 1},             {" 1 ", 1},
      {"1,4", 1},         {"2000", cores},    {"100000", cores},    {"99999999999999", cores},
      {"256", cores},
  };
  for (const Case& c : cases) {
    ThreadsVariable v(c.value);
    EXPECT_EQ(dagk::threadCount(0), c.expected) << "OMP_NUM_THREADS=" << (c.value ? c.value : "unset");
  }
  ThreadsVariable v("2");
  EXPECT_EQ(dagk::threadCount(0), std::min(2, cores));
}

TEST(ThreadCount, AnExplicitRequestIsTakenUpToTheHardLimit) {
  ThreadsVariable v("1");
  EXPECT_EQ(dagk::threadCount(7), 7);
  EXPECT_EQ(dagk::threadCount(1000000), dagk::kMaxRequestedThreads);
}

// Every element is handed out exactly once, in pieces of at least `grain` (but for n < grain),
// to workers numbered below parallelWorkers.
TEST(ParallelFor, CoversEveryElementOnceForAnyThreadCount) {
  const size_t sizes[] = {0, 1, 99, 100, 101, 1000, 12345};
  for (size_t n : sizes) {
    for (int threads : {1, 2, 7, 40}) {
      const size_t grain = 100;
      const int workers = dagk::parallelWorkers(n, grain, threads);
      std::vector<std::atomic<int>> seen(n);
      std::atomic<bool> badPiece{false}, badWorker{false};
      dagk::parallelForWorker(n, grain, threads, [&](int w, size_t lo, size_t hi) {
        if (hi - lo < std::min(grain, n) || hi > n) badPiece = true;
        if (w < 0 || w >= workers) badWorker = true;
        for (size_t i = lo; i < hi; ++i) seen[i].fetch_add(1);
      });
      EXPECT_FALSE(badPiece) << n << " elements, " << threads << " threads";
      EXPECT_FALSE(badWorker) << n << " elements, " << threads << " threads";
      for (size_t i = 0; i < n; ++i) ASSERT_EQ(seen[i].load(), 1) << "element " << i << " of " << n;
    }
  }
}

TEST(ParallelFor, AnExceptionOfTheWorkReachesTheCallerAfterTheJoin) {
  EXPECT_THROW(dagk::parallelFor(
                   100000, 100,
                   [](size_t lo, size_t) {
                     if (lo == 5000) throw std::runtime_error("piece failed");
                   },
                   4),
               std::runtime_error);
}

TEST(ParallelFor, StopsHandingOutPiecesOnceInterrupted) {
  for (int threads : {1, 4}) {
    TrippedProbe probe(20);
    std::atomic<size_t> done{0};
    EXPECT_THROW(dagk::parallelFor(
                     1000000, 10, [&](size_t lo, size_t hi) { done += hi - lo; }, threads),
                 dagk::Interrupted);
    // A few pieces per worker at most after the probe tripped, far from all 100000.
    EXPECT_LT(done.load(), size_t{10} * (20 + 4 * threads)) << threads << " threads";
  }
}

// The scheduler runs each block once, and only after every block it reads ("h without one bit").
TEST(SubsetBlocks, EachBlockRunsOnceAfterItsNeeds) {
  for (int threads : {1, 3, 16}) {
    const int32_t highBits = 8;
    std::vector<std::atomic<int>> runs(1u << highBits);
    std::atomic<bool> early{false};
    dagk::runSubsetBlocks(highBits, threads, [&](uint32_t h) {
      for (uint32_t bits = h; bits != 0; bits &= bits - 1) {
        const uint32_t need = h & ~(bits & (0u - bits));
        if (runs[need].load(std::memory_order_acquire) != 1) early = true;
      }
      runs[h].fetch_add(1, std::memory_order_release);
    });
    EXPECT_FALSE(early) << threads << " threads";
    for (auto& r : runs) ASSERT_EQ(r.load(), 1) << threads << " threads";
  }
}

// Interrupted while workers wait for blocks that will never be queued: every one must stop.
TEST(SubsetBlocks, AnInterruptEndsTheWaitsToo) {
  for (int threads : {1, 4, 16}) {
    TrippedProbe probe(30);
    std::atomic<int> ran{0};
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_THROW(dagk::runSubsetBlocks(10, threads, [&](uint32_t) { ++ran; }), dagk::Interrupted);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(ran.load(), 1024) << threads << " threads";
    EXPECT_LT(seconds, 5.0) << threads << " threads";
  }
}

// A block that throws (out of memory, say) stops the others, and its exception reaches the
// caller once every worker has joined, as parallelFor's do, rather than ending the process.
TEST(SubsetBlocks, AnExceptionOfABlockReachesTheCallerAfterTheJoin) {
  for (int threads : {1, 4, 16}) {
    std::atomic<int> ran{0};
    EXPECT_THROW(dagk::runSubsetBlocks(10, threads,
                                       [&](uint32_t h) {
                                         ++ran;
                                         if (h == 37) throw std::runtime_error("block failed");
                                       }),
                 std::runtime_error)
        << threads << " threads";
    EXPECT_LT(ran.load(), 1024) << threads << " threads";
  }
}

TEST(Interrupt, TheAnswerStaysTrueUntilTheNextProbeIsInstalled) {
  TrippedProbe probe(0);
  EXPECT_TRUE(dagk::interruptRequested());
  gQuestionsLeft.store(1000);  // the probe itself would now say no
  EXPECT_TRUE(dagk::interruptRequested());
  EXPECT_THROW(dagk::interruptPoint(), dagk::Interrupted);
  dagk::setInterruptProbe(nullptr);
  EXPECT_FALSE(dagk::interruptRequested());
  EXPECT_NO_THROW(dagk::interruptPoint());
}

}  // namespace
