// mpiStatus: the step of a collective that says whether a process failed, alone: how a process
// that failed on its own joins whatever collective the others wait in, so that all of them stop.
#include <string>

#include "host/mexhost.h"
#include "mpi/args.h"
#include "mpi/process.h"

namespace {
enum { IN_FAILURE };
enum { OUT_FIRST, OUT_FAILURES, OUT_MESSAGE };
constexpr const char* kUsage = "[first, failures, message] = mpiStatus(failure)";
}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  dagk::checkInputs(nrhs, prhs, 0, 1, kUsage);
  dagk::checkOutputs(nlhs, OUT_MESSAGE + 1, kUsage);
  // The failure's text is read before the collective; text that cannot be read is still a
  // failure, so that this process joins it as failed.
  std::string failure;
  bool readable = true;
  if (nrhs > IN_FAILURE) {
    const mxArray* a = prhs[IN_FAILURE];
    if (!mxIsChar(a) || (mxGetM(a) > 1 && !mxIsEmpty(a))) {
      readable = false;
      failure = "mpiStatus: failure must be a row of text";
    } else if (!mxIsEmpty(a)) {
      char* s = mxArrayToString(a);
      failure = s != nullptr ? s : "mpiStatus: failure must be a row of text";
      if (s != nullptr) mxFree(s);
      else readable = false;
    }
  }
  int first = -1, failures = 0;
  std::string message;
  dagk::mpiargs::guarded([&] { first = dagk::mpi::settle(failure, &failures, &message); });
  if (!readable) dagk::fail("class", failure.c_str());
  plhs[OUT_FIRST] = mxCreateDoubleScalar(first);
  if (nlhs > OUT_FAILURES) plhs[OUT_FAILURES] = mxCreateDoubleScalar(failures);
  if (nlhs > OUT_MESSAGE) plhs[OUT_MESSAGE] = mxCreateString(message.c_str());
}
