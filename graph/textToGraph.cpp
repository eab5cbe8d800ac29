// textToGraph: unpacks a packed graph text into the adjacency matrix of n nodes.
#include "graph/offdiag.h"
#include "graph/packing.h"
#include "host/mexhost.h"

enum { IN_TEXT, IN_NODES };
enum { OUT_ADJ };

constexpr const char* kUsage = "textToGraph(string, nNodes)";

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  dagk::checkInputs(nrhs, prhs, 2, dagk::kAnyCount, kUsage);
  dagk::checkOutputs(nlhs, OUT_ADJ + 1, kUsage);
  const mxArray* text = prhs[IN_TEXT];
  if (!mxIsChar(text))
    dagk::failf("class", "string must be a character array (a packed graph text), not of class %s",
                mxGetClassName(text));
  const double nodesValue = dagk::firstValue(prhs[IN_NODES], "nNodes");
  const int32_t n = dagk::truncInt32(nodesValue);
  if (n < 0 || !dagk::graphSizeFits(n))
    dagk::failf("value", "nNodes %s must be a node count from 0 to 46340 (n^2 below 2^31)",
                dagk::numberText(nodesValue).c_str());
  const int32_t need = dagk::packedLength(n);
  const size_t have = mxGetNumberOfElements(text);
  if (have < static_cast<size_t>(need))
    dagk::failf("size", "string holds %zu characters; a graph of %d nodes needs %d", have, n, need);

  plhs[OUT_ADJ] = mxCreateDoubleMatrix(n, n, mxREAL);

  // The kernel reads the input in place and never changes it; the diagonal stays zero.
  dagk::textToGraph(mxGetChars(text), n, dagk::kCharBits, mxGetPr(plhs[OUT_ADJ]));
}
