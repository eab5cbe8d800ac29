// mpiInfo: this process's rank among the processes of its MPI job, their number, and whether
// the build holds MPI. Starts MPI in this process on its first call under a launcher.
#include "host/mexhost.h"
#include "mpi/args.h"
#include "mpi/process.h"

namespace {
enum { OUT_RANK, OUT_COUNT, OUT_BUILT };
constexpr const char* kUsage = "[rank, count, built] = mpiInfo()";
}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  dagk::checkInputs(nrhs, prhs, 0, 0, kUsage);
  dagk::checkOutputs(nlhs, OUT_BUILT + 1, kUsage);
  int rank = 0, count = 1;
  dagk::mpiargs::guarded([&] {
    rank = dagk::mpi::rank();
    count = dagk::mpi::count();
  });
  plhs[OUT_RANK] = mxCreateDoubleScalar(rank);
  if (nlhs > OUT_COUNT) plhs[OUT_COUNT] = mxCreateDoubleScalar(count);
  if (nlhs > OUT_BUILT) plhs[OUT_BUILT] = mxCreateLogicalScalar(dagk::mpi::built());
}
