// mpiShards: whether familyScores and ciTests sum their counts over the processes of the job,
// each holding its own block of the records; sets it and returns the previous setting.
#include "host/mexhost.h"
#include "mpi/process.h"

namespace {
enum { IN_ON };
enum { OUT_BEFORE };
constexpr const char* kUsage = "before = mpiShards(on) or on = mpiShards()";
}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  dagk::checkInputs(nrhs, prhs, 0, IN_ON + 1, kUsage);
  dagk::checkOutputs(nlhs, OUT_BEFORE + 1, kUsage);
  bool before = dagk::mpi::shards();
  if (nrhs > IN_ON) {
    const mxArray* a = prhs[IN_ON];
    if (!(mxIsLogical(a) || mxIsNumeric(a)) || mxGetNumberOfElements(a) != 1 || mxIsComplex(a) ||
        mxIsSparse(a))
      dagk::fail("value", "on must be true or false");
    const double v = mxGetScalar(a);
    if (v != 0.0 && v != 1.0) dagk::failf("value", "on must be true or false (1 or 0), not %s", dagk::numberText(v).c_str());
    before = dagk::mpi::setShards(v != 0.0);
  }
  plhs[OUT_BEFORE] = mxCreateLogicalScalar(before);
}
