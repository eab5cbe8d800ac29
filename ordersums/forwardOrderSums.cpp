// forwardOrderSums(alpha): for every subset of the nodes, the log-space sum over its orderings
// with the subset placed before all other nodes.
#include "host/mexhost.h"
#include "host/mexinterrupt.h"
#include "ordersums/orderargs.h"
#include "ordersums/subsetsums.h"

namespace {
enum { IN_ALPHA };
enum { OUT_LEFT };
}  // namespace

void mexFunction(int /*nlhs*/, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  const int32_t nNodes =
      dagk::orderSumsNodes(nrhs, prhs, IN_ALPHA, "left = forwardOrderSums(alpha)");

  plhs[OUT_LEFT] = mxCreateDoubleMatrix(size_t{1} << nNodes, 1, mxREAL);

  dagk::runInterruptible(
      [&] { dagk::forwardOrderSums(mxGetPr(prhs[IN_ALPHA]), nNodes, mxGetPr(plhs[OUT_LEFT])); });
}
