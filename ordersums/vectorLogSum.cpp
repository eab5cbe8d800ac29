// vectorLogSum(X): the log-space sum of all elements of X, folded in storage order.
#include "host/mexhost.h"
#include "host/mexinterrupt.h"
#include "ordersums/hostargs.h"
#include "ordersums/logsum.h"

namespace {
enum { IN_X };
enum { OUT_S };
}  // namespace

void mexFunction(int /*nlhs*/, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  const mxArray* x = dagk::requireArg(nrhs, prhs, IN_X, "s = vectorLogSum(X)");
  dagk::requireFullDouble(x, "X");
  const int32_t count = dagk::numel32(x, "X");
  if (count == 0)
    dagk::fail("X is empty; the sum starts from its first element, so X needs at least one");

  plhs[OUT_S] = mxCreateDoubleMatrix(1, 1, mxREAL);

  double* s = mxGetPr(plhs[OUT_S]);
  dagk::runInterruptible([&] { *s = dagk::vectorLogSum(mxGetPr(x), count); });
}
