// [y, arg] = subsetTransform(x, form, direction): per column of x (2^m rows, row U for the
// subset with mask U), the log-space sum or the maximum over all subsets or all supersets.
#include <cmath>
#include <cstring>
#include <new>

#include "host/mexhost.h"
#include "host/mexinterrupt.h"
#include "ordersums/zetatransforms.h"

namespace {
enum { IN_X, IN_FORM, IN_DIRECTION, IN_COUNT };
enum { OUT_Y, OUT_ARG };
const char* const kUsage = "usage: [y, arg] = subsetTransform(x, form, direction)";

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  dagk::checkInputs(nrhs, prhs, IN_COUNT, IN_COUNT, kUsage);
  const mxArray* x = prhs[IN_X];
  dagk::requireFullDouble(x, "x");
  if (mxIsComplex(x)) dagk::fail("complex", "x must be real");
  const bool isMax = dagk::textChoice(prhs[IN_FORM], "form", {"sum", "max"}) == 1;
  const auto dir = dagk::textChoice(prhs[IN_DIRECTION], "direction", {"subsets", "supersets"}) == 0
                       ? dagk::TransformDirection::kSubsets
                       : dagk::TransformDirection::kSupersets;
  dagk::checkOutputs(nlhs, OUT_ARG + 1, "at most two outputs: y, arg");
  if (nlhs > OUT_ARG && !isMax) dagk::fail("nargout", "arg is given by the max form only");
  const size_t rows = mxGetM(x);
  const size_t cols = mxGetN(x);
  int32_t m = 0;
  while (m < dagk::kMaxTransformBits && (size_t{1} << m) < rows) ++m;
  if (rows != (size_t{1} << m))
    dagk::failf("size", "x has %zu rows; it must have 2^m rows (one per subset of m items, m <= %d)",
                rows, dagk::kMaxTransformBits);
  const double* in = mxGetPr(x);
  if (isMax)
    for (size_t e = 0; e < rows * cols; ++e) {
      dagk::pollInterrupt(e);
      if (std::isnan(in[e])) dagk::failf("value", "x(%zu) is NaN; the max form needs ordered values", e + 1);
    }

  plhs[OUT_Y] = mxCreateDoubleMatrix(rows, cols, mxREAL);
  double* y = mxGetPr(plhs[OUT_Y]);
  uint32_t* arg = nullptr;
  if (nlhs > OUT_ARG) {
    plhs[OUT_ARG] = mxCreateNumericMatrix(rows, cols, mxUINT32_CLASS, mxREAL);
    arg = static_cast<uint32_t*>(mxGetData(plhs[OUT_ARG]));
  }

  // Runs again from a fresh copy should the host answer another signal and go on.
  dagk::runInterruptible([&] {
    if (rows * cols != 0) std::memcpy(y, in, rows * cols * sizeof(double));
    for (size_t c = 0; c < cols; ++c) {
      if (arg != nullptr)
        dagk::subsetArgMax(y + c * rows, arg + c * rows, m, dir);
      else
        dagk::subsetTransform(y + c * rows, m,
                              isMax ? dagk::TransformForm::kMax : dagk::TransformForm::kSum, dir);
    }
  });
}
