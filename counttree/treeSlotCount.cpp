// treeSlotCount: how many count trees can exist side by side, one per node pool.
#include "counttree/pools.h"
#include "host/mexhost.h"

void mexFunction(int /*nlhs*/, mxArray* plhs[], int /*nrhs*/, const mxArray* /*prhs*/[]) {
  plhs[0] = mxCreateDoubleScalar(dagk::POOLNUM);
}
