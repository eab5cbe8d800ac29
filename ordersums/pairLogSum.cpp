// pairLogSum(A, B): element-wise log-space sum, A the base and B the addend of logSpaceAdd.
#include "host/mexhost.h"
#include "host/mexinterrupt.h"
#include "ordersums/hostargs.h"
#include "ordersums/logsum.h"

namespace {
enum { IN_A, IN_B };
enum { OUT_Y };
const char* const kUsage = "Y = pairLogSum(A, B)";
}  // namespace

void mexFunction(int /*nlhs*/, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  const mxArray* a = dagk::requireArg(nrhs, prhs, IN_A, kUsage);
  const mxArray* b = dagk::requireArg(nrhs, prhs, IN_B, kUsage);
  dagk::requireFullDouble(a, "A");
  dagk::requireFullDouble(b, "B");
  const int32_t count = dagk::numel32(a, "A");
  if (count != dagk::numel32(b, "B")) dagk::fail("numel(A)~=numel(B)");

  // Element i of A pairs with element i of B whatever the shapes; Y has A's rows and columns.
  plhs[OUT_Y] = mxCreateDoubleMatrix(mxGetM(a), mxGetN(a), mxREAL);

  dagk::runInterruptible([&] { dagk::pairLogSum(mxGetPr(a), mxGetPr(b), mxGetPr(plhs[OUT_Y]), count); });
}
