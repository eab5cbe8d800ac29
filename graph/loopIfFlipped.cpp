// loopIfFlipped: would reversing the edge source -> sink close a directed cycle?
#include "graph/args.h"
#include "graph/cycles.h"

enum { OUT_LOOP };

constexpr const char* kUsage = "loopIfFlipped(dag,source,sink)";

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  const dagk::EdgeMove move = dagk::edgeMoveArgs(nrhs, prhs, kUsage);
  dagk::checkOutputs(nlhs, OUT_LOOP + 1, kUsage);
  plhs[OUT_LOOP] = mxCreateDoubleMatrix(1, 1, mxREAL);
  const dagk::DoubleValues dag(prhs[dagk::IN_DAG]);
  *mxGetPr(plhs[OUT_LOOP]) = dagk::loopIfFlipped(dag.data(), move.n, move.source, move.sink);
}
