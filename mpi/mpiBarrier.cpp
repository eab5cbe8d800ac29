// mpiBarrier: returns once every process of the job has called it.
#include "host/mexhost.h"
#include "mpi/args.h"
#include "mpi/process.h"

namespace {
constexpr const char* kUsage = "mpiBarrier()";
}  // namespace

void mexFunction(int nlhs, mxArray* [], int nrhs, const mxArray* prhs[]) {
  dagk::checkInputs(nrhs, prhs, 0, 0, kUsage);
  dagk::checkOutputs(nlhs, 0, kUsage);
  dagk::mpiargs::guarded([] { dagk::mpi::barrier(); });
}
