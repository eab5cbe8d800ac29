// Argument reading shared by the graph entry units that take an adjacency matrix (entry units
// only: includes the MEX header).
#pragma once

#include <cstdint>

#include "graph/offdiag.h"
#include "host/mexhost.h"

namespace dagk {

// The node count of an adjacency-matrix argument: refuses a class that cannot be read by value,
// and a matrix that is not square (with `notSquare`) or whose n^2 entries do not fit 32-bit
// indices. Read its entries with DoubleValues afterwards.
inline int32_t adjacencyNodes(const mxArray* a, const char* notSquare) {
  requireDenseNumeric(a, "the adjacency matrix");
  if (mxGetM(a) != mxGetN(a)) fail("size", notSquare);
  const int32_t n = cols32(a, "the adjacency matrix");
  if (!graphSizeFits(n))
    failf("toolarge", "an adjacency matrix of %d nodes is too large: n^2 must stay below 2^31", n);
  return n;
}

// A 1-based node-number argument of an n-node graph as a 0-based node: the value less one,
// truncated toward zero (so 2.9 names node 2), refused unless it names one of the n nodes.
inline int32_t nodeArg(const mxArray* a, int32_t n, const char* what) {
  const double value = firstValue(a, what);
  const int32_t node = truncInt32(value - 1.0);
  if (node < 0 || node >= n) {
    if (n == 0)
      failf("value", "%s %s names no node: the graph has no nodes", what, numberText(value).c_str());
    failf("value", "%s %s names no node: expected a node number from 1 to %d", what,
          numberText(value).c_str(), n);
  }
  return node;
}

// The arguments of an edge move (dag, source, sink) as loopIfAdded and loopIfFlipped take them:
// one reading, so that the two refuse alike. `usage` is the plug-in's own usage text.
enum { IN_DAG, IN_SOURCE, IN_SINK, N_EDGE_MOVE_IN };
struct EdgeMove {
  int32_t n;       // nodes of dag
  int32_t source;  // 0-based
  int32_t sink;    // 0-based
};

inline EdgeMove edgeMoveArgs(int nrhs, const mxArray* prhs[], const char* usage) {
  checkInputs(nrhs, prhs, N_EDGE_MOVE_IN, N_EDGE_MOVE_IN, usage);
  EdgeMove move;
  move.n = adjacencyNodes(prhs[IN_DAG], "dag must be a square adjacency matrix");
  move.source = nodeArg(prhs[IN_SOURCE], move.n, "source");
  move.sink = nodeArg(prhs[IN_SINK], move.n, "sink");
  return move;
}

}  // namespace dagk
