// Kernels of loopIfAdded and loopIfFlipped: would one edge move close a directed cycle?
#pragma once

#include <cstdint>

namespace dagk {

// dag is an n x n column-major adjacency matrix; an entry equal to 1.0 is an edge row -> column.
// Nodes are 0-based and must lie in 0 .. n-1. Each call costs O(n^2) at most and ends on any
// input, cyclic or not.

// 1 when adding source -> sink would close a cycle: source = sink, any non-zero entry
// (sink, source), or a directed path from sink to source; else 0.
int32_t loopIfAdded(const double* dag, int32_t n, int32_t source, int32_t sink);

// 1 when reversing source -> sink into sink -> source would close a cycle, that is when some node
// v other than source with an edge v -> sink is reachable from source (on an acyclic graph: a
// directed path of two or more edges from source to sink); else 0. Whether the edge
// source -> sink exists is not looked at.
int32_t loopIfFlipped(const double* dag, int32_t n, int32_t source, int32_t sink);

}  // namespace dagk
