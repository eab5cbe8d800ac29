// Family lists, the input of the exact kernels: per node, its candidate parent sets as node masks
// with their log weights (scores, or scores plus log priors). Also what those kernels share:
// progress reports and the memory check made before their big tables are allocated.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "ordersums/zetatransforms.h"

namespace dagk {

// count families; family f is node child[f] (0-based) with the parent set parents[f] (bit j for
// node j, never the child's own bit) and the log weight weight[f] (-Inf: left out). The entry
// units check that masks fit the nodes, lack the child and are not listed twice for one child.
struct FamilyList {
  int32_t nNodes = 0;
  size_t count = 0;
  const int32_t* child = nullptr;
  const uint32_t* parents = nullptr;
  const double* weight = nullptr;
};

// The families of each node in list order: byNode[i] holds indices into the list.
std::vector<std::vector<size_t>> familiesByNode(const FamilyList& f);

// Sets x[0..count) to value, split over threads for big tables.
void fillParallel(double* x, size_t count, double value, int threads);

// Column i of `tables` (2^(n-1) rows a column, in the compact layout of the subset sums, without
// the rows that hold node i): each of node i's families' weights at its parent set, -Inf where it
// has none, then, for every candidate set U, the log-space sum (kSum) or the best (kMax) of the
// weights of node i's families within U.
void nodeSubsetTables(const FamilyList& f, const std::vector<std::vector<size_t>>& byNode,
                      TransformForm form, double* tables, int threads);

// Called on the calling thread after each stage with a line such as "forward sums: 1.20 s".
using Progress = std::function<void(const char* line)>;

// Seconds since construction.
class Stopwatch {
 public:
  Stopwatch() : start_(std::chrono::steady_clock::now()) {}
  double seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

// Reports a kernel's first line, "<n> nodes, <count> families: <plan>", through progress (when set).
void reportStart(const Progress& progress, const FamilyList& f, const char* plan);

// Reports "<what>: <seconds> s (<total> s in all)" through progress (when set), the seconds of
// `clock` and of `total`, and returns the seconds of `clock`.
double reportStage(const Progress& progress, const char* what, const Stopwatch& clock,
                   const Stopwatch& total);

}  // namespace dagk
