// mpiSum: the element-wise sum of every process's array, on every process.
#include <cmath>
#include <limits>
#include <vector>

#include "host/mexhost.h"
#include "mpi/args.h"
#include "mpi/process.h"

namespace {
enum { IN_X };
enum { OUT_SUM };
constexpr const char* kUsage = "s = mpiSum(x)";

// Integer classes narrower than 64 bits are summed as 64-bit integers and then saturate to the
// class's range, as the host's own integer arithmetic does; no sum of fewer than 2^31 processes
// overflows the wide type.
template <class T>
void sumNarrow(const T* in, T* out, size_t n) {
  std::vector<int64_t> wide(in, in + n);
  dagk::mpiargs::guarded([&] { dagk::mpi::sum(wide.data(), n); });
  for (size_t i = 0; i < n; ++i) {
    const int64_t lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
    out[i] = static_cast<T>(wide[i] < lo ? lo : wide[i] > hi ? hi : wide[i]);
  }
}
}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  using namespace dagk::mpiargs;
  dagk::checkInputs(nrhs, prhs, IN_X + 1, IN_X + 1, kUsage);
  dagk::checkOutputs(nlhs, OUT_SUM + 1, kUsage);
  const mxArray* x = prhs[IN_X];
  const char* why = nullptr;
  std::vector<int64_t> h = headerOf(x, &why);
  if (why == nullptr && mxIsChar(x)) why = "class";
  // Every process checks that all passed the same class and size before the sum.
  guarded([&] { dagk::mpi::agree(h.data(), h.size(), "class and size of array"); });
  if (why != nullptr) refuse(why, "x", x);
  const size_t n = elementsOf(h.data());
  const mxClassID id = mxGetClassID(x);
  // A logical array sums to the double count of the processes holding true.
  const mxClassID outId = id == mxLOGICAL_CLASS ? mxDOUBLE_CLASS : id;
  plhs[OUT_SUM] = mxCreateNumericArray(mxGetNumberOfDimensions(x), mxGetDimensions(x), outId, mxREAL);
  void* out = mxGetData(plhs[OUT_SUM]);
  const void* in = mxGetData(x);
  switch (id) {
    case mxLOGICAL_CLASS: {
      const mxLogical* b = static_cast<const mxLogical*>(in);
      double* d = static_cast<double*>(out);
      for (size_t i = 0; i < n; ++i) d[i] = b[i] ? 1.0 : 0.0;
      guarded([&] { dagk::mpi::sum(d, n); });
      break;
    }
    case mxDOUBLE_CLASS:
      std::memcpy(out, in, n * sizeof(double));
      guarded([&] { dagk::mpi::sum(static_cast<double*>(out), n); });
      break;
    case mxSINGLE_CLASS:
      std::memcpy(out, in, n * sizeof(float));
      guarded([&] { dagk::mpi::sum(static_cast<float*>(out), n); });
      break;
    case mxINT64_CLASS:
      std::memcpy(out, in, n * sizeof(int64_t));
      guarded([&] { dagk::mpi::sum(static_cast<int64_t*>(out), n); });
      break;
    case mxUINT64_CLASS:
      std::memcpy(out, in, n * sizeof(uint64_t));
      guarded([&] { dagk::mpi::sum(static_cast<uint64_t*>(out), n); });
      break;
    case mxINT8_CLASS: sumNarrow(static_cast<const int8_t*>(in), static_cast<int8_t*>(out), n); break;
    case mxUINT8_CLASS: sumNarrow(static_cast<const uint8_t*>(in), static_cast<uint8_t*>(out), n); break;
    case mxINT16_CLASS: sumNarrow(static_cast<const int16_t*>(in), static_cast<int16_t*>(out), n); break;
    case mxUINT16_CLASS: sumNarrow(static_cast<const uint16_t*>(in), static_cast<uint16_t*>(out), n); break;
    case mxINT32_CLASS: sumNarrow(static_cast<const int32_t*>(in), static_cast<int32_t*>(out), n); break;
    case mxUINT32_CLASS: sumNarrow(static_cast<const uint32_t*>(in), static_cast<uint32_t*>(out), n); break;
    default: dagk::fail("internal", "an unlisted class reached the sum");
  }
}
