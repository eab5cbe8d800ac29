// forwardOrderSums(alpha): for every subset of the nodes, the log-space sum over its orderings
// with the subset placed before all other nodes.
#include "host/mexhost.h"
#include "host/mexinterrupt.h"
#include "ordersums/args.h"
#include "ordersums/subsetsums.h"

namespace {
enum { IN_ALPHA };
enum { OUT_LEFT };

constexpr const char* kUsage = "too few inputs; usage: left = forwardOrderSums(alpha)";
}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  dagk::checkInputs(nrhs, prhs, 1, dagk::kAnyCount, kUsage);
  dagk::checkOutputs(nlhs, OUT_LEFT + 1, kUsage);
  const int32_t nNodes = dagk::orderSumsNodes(prhs[IN_ALPHA]);

  plhs[OUT_LEFT] = mxCreateDoubleMatrix(size_t{1} << nNodes, 1, mxREAL);

  dagk::runInterruptible(
      [&] { dagk::forwardOrderSums(mxGetPr(prhs[IN_ALPHA]), nNodes, mxGetPr(plhs[OUT_LEFT])); });
}
