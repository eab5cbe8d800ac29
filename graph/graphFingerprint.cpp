// graphFingerprint: a 32-bit hash of an adjacency matrix and, on request, its packed bytes.
#include "graph/args.h"
#include "graph/packing.h"

enum { IN_ADJ };
enum { OUT_HASH, OUT_BYTES };

constexpr const char* kUsage = "usage: [fingerprint, bytes] = graphFingerprint(adjacencyMatrix)";

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  dagk::checkInputs(nrhs, prhs, 1, dagk::kAnyCount, kUsage);
  dagk::checkOutputs(nlhs, OUT_BYTES + 1, kUsage);
  const mxArray* adjArg = prhs[IN_ADJ];
  const int32_t n = dagk::adjacencyNodes(adjArg, "Input matrix must be square");

  plhs[OUT_HASH] = mxCreateNumericMatrix(1, 1, mxUINT32_CLASS, mxREAL);
  uint8_t* bytes = nullptr;
  if (nlhs > OUT_BYTES) {
    plhs[OUT_BYTES] = mxCreateNumericMatrix(1, dagk::packedLength(n), mxUINT8_CLASS, mxREAL);
    bytes = static_cast<uint8_t*>(mxGetData(plhs[OUT_BYTES]));
  }

  const dagk::DoubleValues adj(adjArg);
  *static_cast<uint32_t*>(mxGetData(plhs[OUT_HASH])) = dagk::graphFingerprint(adj.data(), n, bytes);
}
