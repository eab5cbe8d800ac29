// pairLogSum(A, B): element-wise log-space sum, A the base and B the addend of logSpaceAdd.
#include "host/mexhost.h"
#include "host/mexinterrupt.h"
#include "ordersums/logsum.h"

namespace {
enum { IN_A, IN_B };
enum { OUT_Y };
constexpr const char* kUsage = "too few inputs; usage: Y = pairLogSum(A, B)";
}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  dagk::checkInputs(nrhs, prhs, 2, dagk::kAnyCount, kUsage);
  dagk::checkOutputs(nlhs, OUT_Y + 1, kUsage);
  const mxArray* a = prhs[IN_A];
  const mxArray* b = prhs[IN_B];
  dagk::requireFullDouble(a, "A");
  dagk::requireFullDouble(b, "B");
  const int32_t count = dagk::numel32(a, "A");
  if (count != dagk::numel32(b, "B")) dagk::fail("size", "numel(A)~=numel(B)");

  // Element i of A pairs with element i of B whatever the shapes; Y has A's rows and columns.
  plhs[OUT_Y] = mxCreateDoubleMatrix(mxGetM(a), mxGetN(a), mxREAL);

  dagk::runInterruptible([&] { dagk::pairLogSum(mxGetPr(a), mxGetPr(b), mxGetPr(plhs[OUT_Y]), count); });
}
