// vectorLogSum(X): the log-space sum of all elements of X, folded in storage order.
#include "host/mexhost.h"
#include "host/mexinterrupt.h"
#include "ordersums/logsum.h"

namespace {
enum { IN_X };
enum { OUT_S };

constexpr const char* kUsage = "too few inputs; usage: s = vectorLogSum(X)";
}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  dagk::checkInputs(nrhs, prhs, 1, dagk::kAnyCount, kUsage);
  dagk::checkOutputs(nlhs, OUT_S + 1, kUsage);
  const mxArray* x = prhs[IN_X];
  dagk::requireFullDouble(x, "X");
  const int32_t count = dagk::numel32(x, "X");
  if (count == 0)
    dagk::fail("size", "X is empty; the sum starts from its first element, so X needs at least one");

  plhs[OUT_S] = mxCreateDoubleMatrix(1, 1, mxREAL);

  double* s = mxGetPr(plhs[OUT_S]);
  dagk::runInterruptible([&] { *s = dagk::vectorLogSum(mxGetPr(x), count); });
}
