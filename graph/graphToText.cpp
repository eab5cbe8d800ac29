// graphToText: packs the off-diagonal entries of an adjacency matrix into a short text.
#include "graph/args.h"
#include "graph/packing.h"

enum { IN_ADJ };
enum { OUT_TEXT };

constexpr const char* kUsage = "usage: text = graphToText(adjacencyMatrix)";

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  dagk::checkInputs(nrhs, prhs, 1, dagk::kAnyCount, kUsage);
  dagk::checkOutputs(nlhs, OUT_TEXT + 1, kUsage);
  const mxArray* adjArg = prhs[IN_ADJ];
  const int32_t n = dagk::adjacencyNodes(adjArg, "Input matrix must be square");

  const mwSize dims[] = {1, static_cast<mwSize>(dagk::packedLength(n))};
  plhs[OUT_TEXT] = mxCreateCharArray(2, dims);

  const dagk::DoubleValues adj(adjArg);
  dagk::graphToText(adj.data(), n, dagk::kCharBits, mxGetChars(plhs[OUT_TEXT]));
}
