// backwardOrderSums(alpha): for every subset of the nodes, the log-space sum over its orderings
// with the subset placed after all other nodes.
#include "host/mexhost.h"
#include "host/mexinterrupt.h"
#include "ordersums/orderargs.h"
#include "ordersums/subsetsums.h"

namespace {
enum { IN_ALPHA };
enum { OUT_RIGHT };
}  // namespace

void mexFunction(int /*nlhs*/, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  const int32_t nNodes =
      dagk::orderSumsNodes(nrhs, prhs, IN_ALPHA, "right = backwardOrderSums(alpha)");

  plhs[OUT_RIGHT] = mxCreateDoubleMatrix(size_t{1} << nNodes, 1, mxREAL);

  dagk::runInterruptible(
      [&] { dagk::backwardOrderSums(mxGetPr(prhs[IN_ALPHA]), nNodes, mxGetPr(plhs[OUT_RIGHT])); });
}
