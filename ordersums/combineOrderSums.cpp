// combineOrderSums(nodeI, left, right): per subset U, the log of the sum over the orderings in
// which exactly U precedes node nodeI (0-based, as passed), of every other node's term.
#include "host/mexhost.h"
#include "host/mexinterrupt.h"
#include "ordersums/subsetsums.h"

namespace {
enum { IN_NODE, IN_LEFT, IN_RIGHT, N_IN };
enum { OUT_COMBINED };

constexpr const char* kUsage = "Usage: combineOrderSums(nodeI, left, right)";
}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  dagk::checkInputs(nrhs, prhs, N_IN, N_IN, kUsage);
  dagk::checkOutputs(nlhs, OUT_COMBINED + 1, kUsage);
  const mxArray* left = prhs[IN_LEFT];
  const mxArray* right = prhs[IN_RIGHT];
  dagk::requireFullDouble(left, "left");
  dagk::requireFullDouble(right, "right");
  // nodeI is a 0-based bit number, truncated toward zero and used as passed.
  const double nodeValue = dagk::firstValue(prhs[IN_NODE], "nodeI");
  const int32_t nodeI = dagk::truncInt32(nodeValue);
  const int32_t rows = dagk::rows32(left, "left");
  if (rows == 0) dagk::fail("size", "left has no rows; it must hold 2^n rows, one per subset of n nodes");
  const int32_t nNodes = dagk::nodesOfRows(rows);
  const size_t size = size_t{1} << nNodes;
  if (mxGetNumberOfElements(left) < size)
    dagk::failf("size", "left has %zu elements; its %d rows need at least %zu", mxGetNumberOfElements(left),
                rows, size);
  if (mxGetNumberOfElements(right) < size)
    dagk::failf("size", "right has %zu elements; a left of %d rows needs at least %zu",
                mxGetNumberOfElements(right), rows, size);
  if (nodeI < 0 || nodeI >= nNodes) {
    if (nNodes == 0) dagk::fail("value", "left has 1 row, the sums of no node; nodeI has no node to name");
    dagk::failf("value", "nodeI must be a 0-based node number from 0 to %d (left has %d rows), not %s",
                nNodes - 1, rows, dagk::numberText(nodeValue).c_str());
  }

  // Entries from 2^n on keep the zero the host fills in when rows is not a power of two.
  plhs[OUT_COMBINED] = mxCreateDoubleMatrix(1, rows, mxREAL);

  dagk::runInterruptible([&] {
    dagk::combineOrderSums(nodeI, mxGetPr(left), mxGetPr(right), nNodes, mxGetPr(plhs[OUT_COMBINED]));
  });
}
