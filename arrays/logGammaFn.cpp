// logGammaFn: ln Gamma(x), or the multivariate ln Gamma_d(x), element by element.
#include <cmath>

#include "arrays/loggamma.h"
#include "host/mexhost.h"
#include "host/mexinterrupt.h"

namespace {

enum { IN_N, IN_D };
enum { OUT_X };

constexpr const char* kUsage = "Usage: x = logGammaFn(n) or logGammaFn(n,d)";
// The system's own text, kept as it is, two spaces after the full stop included.
constexpr const char* kSparse = "Cannot handle sparse matrices.  Sorry.";

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  dagk::checkOutputs(nlhs, 1, kUsage);
  dagk::checkInputs(nrhs, prhs, 1, 2, kUsage);
  const mxArray* n = prhs[IN_N];
  if (mxIsSparse(n)) dagk::fail("sparse", kSparse);
  dagk::requireDenseNumeric(n, "n");
  const mwSize nDims = mxGetNumberOfDimensions(n);
  const mwSize* dims = mxGetDimensions(n);
  for (mwSize k = 0; k < nDims; ++k) dagk::count32(dims[k], "a dimension of n");
  const bool multi = nrhs == 2;
  double d = 0.0;
  if (multi) {
    d = dagk::firstValue(prhs[IN_D], "d");
    // The sum runs one term per step of a counter compared with d: an infinite or absurdly
    // large d would never end. NaN ends no loop and gives the leading term alone.
    if (std::isinf(d) || d > dagk::kMaxTerms)
      dagk::failf("value", "d is %s; it must be finite and at most 2147483647", dagk::numberText(d).c_str());
  }
  const dagk::DoubleValues values(n);

  // Every element is written below, so the result need not be cleared first.
  plhs[OUT_X] = mxCreateUninitNumericArray(nDims, dims, mxDOUBLE_CLASS, mxREAL);
  double* out = mxGetPr(plhs[OUT_X]);

  dagk::runInterruptible([&] {
    if (multi) {
      dagk::multiLogGammaArray(values.data(), d, out, values.size());
    } else {
      dagk::logGammaArray(values.data(), out, values.size());
    }
  });
}
