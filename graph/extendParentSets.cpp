// extendParentSets: a list of parent-set masks followed by the same masks with one more node.
#include <cstring>

#include "graph/families.h"
#include "host/mexhost.h"

enum { IN_FAMILIES, IN_NODE };
enum { OUT_FAMILIES };

// The system's own usage text, kept as it is, the blank after the parenthesis included.
constexpr const char* kUsage = "usage: extendParentSets( currentValidFamilies, newNode)";

namespace {

constexpr double kMaskMax = 4294967295.0;  // 2^32 - 1, the largest 32-bit mask

// 32-bit integer lists are taken as the mask words themselves; every other class by value.
bool holdsMaskWords(const mxArray* a) {
  return mxGetClassID(a) == mxINT32_CLASS || mxGetClassID(a) == mxUINT32_CLASS;
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  dagk::checkInputs(nrhs, prhs, 2, dagk::kAnyCount, kUsage);
  dagk::checkOutputs(nlhs, OUT_FAMILIES + 1, kUsage);
  const mxArray* families = prhs[IN_FAMILIES];
  dagk::requireDenseNumeric(families, "currentValidFamilies");
  const int32_t k = dagk::numel32(families, "currentValidFamilies");
  int32_t outLen = 0;
  if (!dagk::mulInt32(k, 2, &outLen))
    dagk::failf("toolarge", "currentValidFamilies has %d masks; twice as many must stay below 2^31", k);
  const bool words = holdsMaskWords(families);
  if (!words) {
    for (int32_t m = 0; m < k; ++m) {
      const double v = dagk::valueAt(families, m);
      if (!dagk::isWholeIn(v, 0.0, kMaskMax))
        dagk::failf("value", "currentValidFamilies element %d is %s; "
                    "a mask must be a whole number from 0 to 4294967295", m + 1,
                    dagk::numberText(v).c_str());
    }
  }
  const int32_t newNode = dagk::truncInt32(dagk::firstValue(prhs[IN_NODE], "newNode"));

  plhs[OUT_FAMILIES] = mxCreateNumericMatrix(1, outLen, mxUINT32_CLASS, mxREAL);
  uint32_t* out = static_cast<uint32_t*>(mxGetData(plhs[OUT_FAMILIES]));

  if (words) {
    if (k > 0) std::memcpy(out, mxGetData(families), sizeof(uint32_t) * k);
  } else {
    for (int32_t m = 0; m < k; ++m) out[m] = static_cast<uint32_t>(dagk::valueAt(families, m));
  }
  dagk::extendParentSets(out, k, newNode);
}
