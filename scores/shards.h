// What familyScores and ciTests do with sharded records (mpiShards on): each process holds its
// own block of the records, and the tables behind every score or test are summed over the
// processes before they are scored. Entry units only (includes the MEX header).
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "host/memory.h"
#include "host/mexhost.h"
#include "mpi/args.h"
#include "mpi/process.h"

namespace dagk::shards {

// Most cells of one table: a family or test past it has far more cells than a block has
// records, and its table would be mostly zeros sent over the network.
constexpr int64_t kMostCells = int64_t{1} << 22;

using mpiargs::guarded;

// 64-bit FNV-1a over words: a short fingerprint of a call's arguments that every process
// compares, so that processes that did not make the same call are stopped on all of them.
struct Fingerprint {
  uint64_t h = 1469598103934665603ull;
  void add(const void* p, size_t bytes) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < bytes; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
  void add(int64_t v) { add(&v, sizeof v); }
  void add(double v) { add(&v, sizeof v); }
};

// Every process checks that all made the same call (words: counts, options, the fingerprint of
// the lists and arities), then the total of the records of all blocks.
inline int64_t agreeAndCount(const std::vector<int64_t>& words, int32_t nRecords) {
  int64_t total = nRecords;
  guarded([&] {
    mpi::agree(words.data(), words.size(), "arguments (lists, arities or options)");
    mpi::sum(&total, 1);
  });
  return total;
}

// Offsets of consecutive tables of the given cells; a table past kMostCells is refused, naming
// item f by `what` (1-based, as the caller lists it), and so is memory the system cannot give.
inline std::vector<int64_t> tableOffsets(const std::vector<int64_t>& cells, const char* what) {
  std::vector<int64_t> offsets(cells.size() + 1, 0);
  for (size_t f = 0; f < cells.size(); ++f) {
    if (cells[f] < 0 || cells[f] > kMostCells)
      failf("toolarge",
            "%s %zu has %s cells; with sharded records a table has at most 2^22 cells",
            what, f + 1, cells[f] < 0 ? "more than 2^62" : numberText(static_cast<double>(cells[f])).c_str());
    offsets[f + 1] = offsets[f] + cells[f];
  }
  return offsets;
}

// Sums the tables over the processes, in place.
inline void sumTables(std::vector<int64_t>& tables) {
  guarded([&] { mpi::sum(tables.data(), tables.size()); });
}

}  // namespace dagk::shards
