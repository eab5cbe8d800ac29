// The argument check shared by forwardOrderSums and backwardOrderSums (entry units only: includes
// the MEX header).
#pragma once

#include <cstddef>

#include "host/mexhost.h"
#include "ordersums/subsetsums.h"

namespace dagk {

// alpha must be a full double 2^n x n matrix, n <= 30; returns n.
inline int32_t orderSumsNodes(const mxArray* alpha) {
  requireFullDouble(alpha, "alpha");
  const size_t rows = mxGetM(alpha);
  const size_t cols = mxGetN(alpha);
  if (cols > static_cast<size_t>(kMaxOrderNodes) || rows != (size_t{1} << cols))
    fail("The size of the input must be: size(alpha) = [2^nNodes nNodes]");
  return static_cast<int32_t>(cols);
}

}  // namespace dagk
