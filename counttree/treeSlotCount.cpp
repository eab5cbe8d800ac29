// treeSlotCount: how many count trees can exist side by side, one per node pool.
#include "counttree/pools.h"
#include "host/mexhost.h"

namespace {

enum { OUT_SLOTS };

constexpr const char* kUsage = "n = treeSlotCount()";

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  // Any inputs, all ignored: the count check cannot refuse, so the call has no failure path.
  dagk::checkInputs(nrhs, prhs, 0, dagk::kAnyCount, kUsage);
  dagk::checkOutputs(nlhs, OUT_SLOTS + 1, kUsage);
  plhs[OUT_SLOTS] = mxCreateDoubleScalar(dagk::POOLNUM);
}
