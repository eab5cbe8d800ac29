// mpiGather: every process's array, on every process, as a cell in rank order.
#include <vector>

#include "host/mexhost.h"
#include "mpi/args.h"
#include "mpi/process.h"

namespace {
enum { IN_X };
enum { OUT_ALL };
constexpr const char* kUsage = "all = mpiGather(x)";
}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  using namespace dagk::mpiargs;
  dagk::checkInputs(nrhs, prhs, IN_X + 1, IN_X + 1, kUsage);
  dagk::checkOutputs(nlhs, OUT_ALL + 1, kUsage);
  const mxArray* x = prhs[IN_X];
  const char* why = nullptr;
  // One message per process: its header, then its bytes. A process whose array cannot be sent
  // sends a header saying so, and every process refuses alike.
  std::vector<int64_t> h = headerOf(x, &why);
  const size_t bytes = why == nullptr ? elementsOf(h.data()) * elementBytes(h[0]) : 0;
  const size_t headerBytes = kHeaderWords * sizeof(int64_t);
  std::vector<char> mine(headerBytes + bytes);
  std::memcpy(mine.data(), h.data(), headerBytes);
  if (bytes > 0) std::memcpy(mine.data() + headerBytes, mxGetData(x), bytes);
  std::vector<char> all;
  std::vector<uint64_t> sizes;
  guarded([&] { dagk::mpi::gather(mine.data(), mine.size(), &all, &sizes); });
  size_t at = 0;
  for (size_t r = 0; r < sizes.size(); ++r) {
    int64_t head[kHeaderWords];
    std::memcpy(head, all.data() + at, headerBytes);
    if (head[0] == kNotSent) {
      if (why != nullptr) refuse(why, "x", x);
      dagk::failf("value", "process %zu passed an array that cannot be sent", r);
    }
    at += sizes[r];
  }
  plhs[OUT_ALL] = mxCreateCellMatrix(1, static_cast<mwSize>(sizes.size()));
  at = 0;
  for (size_t r = 0; r < sizes.size(); ++r) {
    int64_t head[kHeaderWords];
    std::memcpy(head, all.data() + at, headerBytes);
    mxSetCell(plhs[OUT_ALL], static_cast<mwIndex>(r), arrayOf(head, all.data() + at + headerBytes));
    at += sizes[r];
  }
}
