// Benchmark floor: a plug-in that returns an output shaped like its argument without computing
// anything, so a timing shows what the host's call and output copy cost alone.
#include "host/mexhost.h"

void mexFunction(int /*nlhs*/, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nrhs < 1) dagk::fail("nargin", "Usage: out = nullOutput(like)");
  const mxArray* like = prhs[0];
  if (!mxIsSparse(like)) {
    plhs[0] = mxCreateUninitNumericArray(mxGetNumberOfDimensions(like), mxGetDimensions(like),
                                         mxDOUBLE_CLASS, mxREAL);
    return;
  }
  // A sparse column with as many stored entries as the argument, in rows 0, 1, 2, ...
  const mwSize stored = mxGetJc(like)[mxGetN(like)];
  mxArray* out = mxCreateSparse(mxGetM(like), 1, stored > 0 ? stored : 1, mxREAL);
  mwIndex* ir = mxGetIr(out);
  double* pr = mxGetPr(out);
  for (mwSize i = 0; i < stored; ++i) {
    ir[i] = static_cast<mwIndex>(i);
    pr[i] = 1.0;
  }
  mxGetJc(out)[1] = stored;
  plhs[0] = out;
}
