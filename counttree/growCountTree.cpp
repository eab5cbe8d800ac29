// growCountTree: builds a count tree over a matrix of discrete data into a node pool and returns
// the handle by which queryCountTree and printCountTree read it.
#include <cstdint>
#include <new>
#include <vector>

#include "counttree/build.h"
#include "counttree/handles.h"
#include "counttree/pools.h"
#include "host/mexhost.h"
#include "host/mexinterrupt.h"

#ifdef DAGK_POOL_FAULTS
#include "tests/counttree/poolfaults.h"
#else
namespace {
// The hooks of the test-only build (tests/counttree/poolfaults.h), which fails blocks on demand.
// The plug-in itself never fails a block of its own accord.
bool faultQuery(int, mxArray*[], const mxArray*[]) { return false; }
bool faultRefusesBlock() { return false; }
void faultCountBlock(int) {}
bool faultFailsPrint() { return false; }
}  // namespace
#endif

namespace {

enum { IN_DATA, IN_ARITIES, IN_POOL };
enum { OUT_HANDLE };

// The system's own usage text, kept as it is, the blank after the parenthesis included.
constexpr const char* kUsage = "usage: growCountTree( data, arities, [MEMPOOL#])";

// The console line of a pool that got no block. It is printed only once the pool is emptied:
// with the heap exhausted, printing itself allocates and may fail.
constexpr const char* kNoBlockLine = "Failed to allocate memory\n";

// Set when the host refused a block during the current build.
bool blockRefused = false;

// Pool blocks are host memory made persistent, so that the tree outlives the call.
void* takeBlock(size_t bytes) {
  if (faultRefusesBlock()) {
    blockRefused = true;
    return nullptr;
  }
  void* block = nullptr;
  // Octave's mxMalloc raises its own error instead of returning null; either way the pool reports
  // the failure itself and ends the call with its own message.
  try {
    block = mxMalloc(bytes);
  } catch (...) {
    block = nullptr;
  }
  if (block == nullptr) {
    blockRefused = true;
    return nullptr;
  }
  mexMakeMemoryPersistent(block);
  faultCountBlock(+1);
  return block;
}

void giveBlock(void* block) {
  mxFree(block);
  faultCountBlock(-1);
}

// The console line may allocate and fail; the call then still ends with the pool's message.
void printNoBlockLine() {
  try {
    if (faultFailsPrint()) throw std::bad_alloc();
    mexPrintf("%s", kNoBlockLine);
  } catch (...) {
  }
}

dagk::NodePools pools{{takeBlock, giveBlock}};

// A pool's handle is retired before its blocks go, so no handle ever names freed memory.
void emptyPool(int pool) {
  dagk::retireHandle(pool);
  dagk::cleanupSingle(pools, pool);
}

// The exit hook: the host runs it when it unloads the plug-in.
void cleanupAtExit() {
  for (int p = 0; p < dagk::POOLNUM; ++p) dagk::retireHandle(p);
  dagk::cleanup(pools);
}

int poolNumber(int nrhs, const mxArray* prhs[]) {
  const mxArray* arg = dagk::argOrNull(nrhs, prhs, IN_POOL);
  if (arg == nullptr) return 0;
  dagk::requireDenseNumeric(arg, "the pool number");
  // An empty pool number reads as 0, as the host's scalar read of an empty array gives.
  if (mxIsEmpty(arg)) return 0;
  const double v = dagk::valueAt(arg, 0);
  if (v != v) dagk::fail("value", "the pool number is NaN; pools are numbered 0 to 4");
  if (v >= dagk::POOLNUM)
    dagk::fail("value", "poolNo>=POOLNUM: increase POOLNUM, the number of memory pools in growCountTree");
  // Truncation toward zero: -0.5 still selects pool 0.
  if (v <= -1)
    dagk::failf("value", "pool number %s is negative; pools are numbered 0 to 4",
                dagk::numberText(v).c_str());
  return dagk::truncInt32(v);
}

std::vector<int32_t> readArities(const mxArray* arg, int32_t nNodes) {
  dagk::requireDenseNumeric(arg, "arities");
  const size_t n = mxGetNumberOfElements(arg);
  if (n < static_cast<size_t>(nNodes))
    dagk::failf("size", "arities has %zu elements but data has %d columns; give one arity per column", n,
                nNodes);
  std::vector<int32_t> arity(static_cast<size_t>(nNodes));
  for (int32_t v = 0; v < nNodes; ++v) {
    const double a = dagk::valueAt(arg, v);
    arity[v] = dagk::truncInt32(a);
    if (arity[v] < 1 || arity[v] > dagk::kMaxArity)
      dagk::failf("value", "arity %s of column %d is not from 1 to %d", dagk::numberText(a).c_str(), v + 1,
                  dagk::kMaxArity);
  }
  return arity;
}

// Every value indexes the tally of its column, so each must be a whole number in 1..arity.
void checkValues(const double* values, int32_t nRecords, const std::vector<int32_t>& arity) {
  for (size_t v = 0; v < arity.size(); ++v) {
    const double* column = values + v * static_cast<size_t>(nRecords);
    for (int32_t r = 0; r < nRecords; ++r) {
      if (!dagk::isWholeIn(column[r], 1, arity[v]))
        dagk::failf("value", "data value %s in row %d, column %zu is not a whole number from 1 to its "
                    "arity %d", dagk::numberText(column[r]).c_str(), r + 1, v + 1, arity[v]);
    }
  }
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (faultQuery(nrhs, plhs, prhs)) return;
  dagk::checkInputs(nrhs, prhs, 2, dagk::kAnyCount, kUsage);
  dagk::checkOutputs(nlhs, OUT_HANDLE + 1, kUsage);
  const mxArray* dataArg = prhs[IN_DATA];
  dagk::requireDenseNumeric(dataArg, "data");
  const int32_t nRecords = dagk::rows32(dataArg, "data");
  const int32_t nNodes = dagk::cols32(dataArg, "data");
  dagk::numel32(dataArg, "data");
  if (nNodes > dagk::kMaxVariables)
    dagk::failf("toolarge", "data has %d columns; at most %d variables are supported", nNodes,
                dagk::kMaxVariables);
  const int poolNo = poolNumber(nrhs, prhs);
  const std::vector<int32_t> arity = readArities(prhs[IN_ARITIES], nNodes);
  int32_t maxArity = 0;
  for (int32_t a : arity) maxArity = a > maxArity ? a : maxArity;
  int32_t scratch;
  if (!dagk::mulInt32(maxArity, nRecords, &scratch))
    dagk::failf("toolarge", "%d records with a largest arity of %d need more than 2147483647 scratch entries",
                nRecords, maxArity);
  const dagk::DoubleValues values(dataArg);
  checkValues(values.data(), nRecords, arity);

  plhs[OUT_HANDLE] = mxCreateNumericMatrix(1, 1, mxUINT32_CLASS, mxREAL);

  mexAtExit(cleanupAtExit);
  const dagk::CountData data{values.data(), nRecords, nNodes, arity.data()};
  bool outOfMemory = false;
  const dagk::ADNode* root = nullptr;
  // An interrupted build leaves the pool empty and its old handle stale, as a failed one does.
  dagk::runInterruptible([&] {
    emptyPool(poolNo);
    blockRefused = false;
    outOfMemory = false;
    root = nullptr;
    try {
      root = dagk::buildCountTree(pools, poolNo, data);
    } catch (const std::bad_alloc&) {
      outOfMemory = true;
    } catch (...) {
      // Whatever else ends the build (an interruption, the host's own error) leaves no partial tree.
      emptyPool(poolNo);
      throw;
    }
  });
  if (root == nullptr) {
    // The partial tree goes first: the console line and the error message need memory.
    emptyPool(poolNo);
    if (blockRefused) printNoBlockLine();
    if (outOfMemory && !blockRefused)
      dagk::failf("memory", "the host ran out of memory during the build; node pool %d is left empty",
                  poolNo);
    dagk::failf("memory", "the host could not supply a block for node pool %d; the pool is left empty",
                poolNo);
  }
  *static_cast<uint32_t*>(mxGetData(plhs[OUT_HANDLE])) = dagk::newHandle(poolNo, root);
}
