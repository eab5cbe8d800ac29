// mpiBroadcast: the root process's array, on every process.
#include <vector>

#include "host/mexhost.h"
#include "mpi/args.h"
#include "mpi/process.h"

namespace {
enum { IN_X, IN_ROOT };
enum { OUT_X };
constexpr const char* kUsage = "x = mpiBroadcast(x, root)";
}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  using namespace dagk::mpiargs;
  dagk::checkInputs(nrhs, prhs, IN_X + 1, IN_ROOT + 1, kUsage);
  dagk::checkOutputs(nlhs, OUT_X + 1, kUsage);
  int root = 0;
  if (nrhs > IN_ROOT) {
    const mxArray* r = prhs[IN_ROOT];
    if (!mxIsNumeric(r) || mxIsComplex(r) || mxIsSparse(r) || mxGetNumberOfElements(r) != 1)
      dagk::fail("value", "root must be one rank, 0 to the number of processes - 1");
    const double v = mxGetScalar(r);
    int count = 1;
    guarded([&] { count = dagk::mpi::count(); });
    if (!(v >= 0 && v < count && v == static_cast<int>(v)))
      dagk::failf("value", "root must be a rank, 0 to %d, not %s", count - 1, dagk::numberText(v).c_str());
    root = static_cast<int>(v);
  }
  int rank = 0;
  guarded([&] { rank = dagk::mpi::rank(); });
  // Only the root's array is read; the others learn its class and size from the header, and
  // an array the root cannot send is refused on every process.
  const char* why = nullptr;
  std::vector<int64_t> h(kHeaderWords, 0);
  if (rank == root) h = headerOf(prhs[IN_X], &why);
  guarded([&] { dagk::mpi::broadcast(h.data(), h.size() * sizeof(int64_t), root); });
  if (h[0] == kNotSent) {
    if (rank == root) refuse(why, "x", prhs[IN_X]);
    dagk::failf("value", "the root, process %d, passed an array that cannot be sent", root);
  }
  const size_t bytes = elementsOf(h.data()) * elementBytes(h[0]);
  std::vector<char> data(bytes);
  if (rank == root && bytes > 0) std::memcpy(data.data(), mxGetData(prhs[IN_X]), bytes);
  guarded([&] { dagk::mpi::broadcast(data.data(), bytes, root); });
  plhs[OUT_X] = arrayOf(h.data(), data.data());
}
