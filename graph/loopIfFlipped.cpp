// loopIfFlipped: would reversing the edge source -> sink close a directed cycle?
#include "graph/adjacency.h"
#include "graph/cycles.h"

enum { IN_DAG, IN_SOURCE, IN_SINK, N_IN };
enum { OUT_LOOP };

constexpr const char* kUsage = "loopIfFlipped(dag,source,sink)";

void mexFunction(int /*nlhs*/, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nrhs != N_IN) dagk::fail(kUsage);
  const int32_t n =
      dagk::adjacencyNodes(prhs[IN_DAG], kUsage, "dag must be a square adjacency matrix");
  const int32_t source = dagk::nodeArg(prhs[IN_SOURCE], n, "source");
  const int32_t sink = dagk::nodeArg(prhs[IN_SINK], n, "sink");

  plhs[OUT_LOOP] = mxCreateDoubleMatrix(1, 1, mxREAL);

  const dagk::DoubleValues dag(prhs[IN_DAG]);
  *mxGetPr(plhs[OUT_LOOP]) = dagk::loopIfFlipped(dag.data(), n, source, sink);
}
