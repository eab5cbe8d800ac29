// Argument checks shared by the order-space entry units (they include the MEX header; kernels
// never include this file).
#pragma once

#include "host/mexhost.h"

namespace dagk {

// The terms are log-space doubles read in place, so other classes are refused rather than
// copied. Complex is accepted: only its real part is read. Sparse storage holds only nonzeros.
inline void requireFullDouble(const mxArray* a, const char* what) {
  if (mxIsSparse(a)) failf("%s must be a full double array, not sparse", what);
  if (!mxIsDouble(a)) failf("%s must be a double array, not of class %s", what, mxGetClassName(a));
}

// Input `slot`, refused with `usage` when the caller passed fewer inputs.
inline const mxArray* requireArg(int nrhs, const mxArray* prhs[], int slot, const char* usage) {
  const mxArray* a = argOrNull(nrhs, prhs, slot);
  if (a == nullptr) failf("too few inputs; usage: %s", usage);
  return a;
}

}  // namespace dagk
