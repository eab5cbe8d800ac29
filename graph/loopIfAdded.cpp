// loopIfAdded: would adding the edge source -> sink close a directed cycle?
#include "graph/args.h"
#include "graph/cycles.h"

enum { OUT_LOOP };

// The system's own usage text, kept as it is: it names the function by an older name.
constexpr const char* kUsage = "isCyclic(dag,source,sink)";

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  const dagk::EdgeMove move = dagk::edgeMoveArgs(nrhs, prhs, kUsage);
  dagk::checkOutputs(nlhs, OUT_LOOP + 1, kUsage);
  plhs[OUT_LOOP] = mxCreateDoubleMatrix(1, 1, mxREAL);
  const dagk::DoubleValues dag(prhs[dagk::IN_DAG]);
  *mxGetPr(plhs[OUT_LOOP]) = dagk::loopIfAdded(dag.data(), move.n, move.source, move.sink);
}
