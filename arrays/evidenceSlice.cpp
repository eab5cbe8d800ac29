// evidenceSlice: the entries of a sparse table that agree with the observed values of its
// variables, over the reduced table in which every observed dimension has size 1.
#include <algorithm>
#include <type_traits>

#include "arrays/slice.h"
#include "host/mexhost.h"
#include "host/mexinterrupt.h"

namespace {

enum { IN_TABLE, IN_DOMAIN, IN_EVIDENCE };
enum { OUT_SLICE };

constexpr const char* kUsage = "Usage: slice = evidenceSlice(table, domain, evidence)";

static_assert(std::is_same<mwIndex, int64_t>::value, "row indices are read as 64-bit integers");

const mxArray* requireField(const mxArray* table, const char* name) {
  const mxArray* f = mxGetField(table, 0, name);
  if (f == nullptr) dagk::failf("field", "table has no %s field", name);
  return f;
}

// Stored entries of the first column: the second column start, none when there is no column.
int32_t firstColumnCount(const mxArray* cpt) {
  if (mxGetN(cpt) == 0) return 0;
  return dagk::count32(static_cast<size_t>(mxGetJc(cpt)[1]), "the first column of table.CPT");
}

// Observed value of a set evidence element, 0-based; a value below 1 matches no entry.
int64_t observedValue(const mxArray* e, int32_t node) {
  if (!mxIsNumeric(e) && !mxIsLogical(e) && !mxIsChar(e))
    dagk::failf("class", "evidence{%d} holds a %s; an observed value must be a number", node,
                mxGetClassName(e));
  return static_cast<int64_t>(dagk::truncInt32(mxGetScalar(e))) - 1;
}

// Shrinks the result column to its `kept` entries. Octave needs room for at least one entry.
void shrinkSparseColumn(mxArray* result, int32_t capacity, int32_t kept) {
  mxGetJc(result)[1] = kept;
  const size_t room = kept > 0 ? static_cast<size_t>(kept) : 1;
  if (room == static_cast<size_t>(capacity)) return;
  mxSetPr(result, static_cast<double*>(mxRealloc(mxGetPr(result), room * sizeof(double))));
  mxSetIr(result, static_cast<mwIndex*>(mxRealloc(mxGetIr(result), room * sizeof(mwIndex))));
  mxSetNzmax(result, room);
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  dagk::checkInputs(nrhs, prhs, 3, dagk::kAnyCount, kUsage);
  dagk::checkOutputs(nlhs, OUT_SLICE + 1, kUsage);
  const mxArray* table = prhs[IN_TABLE];
  if (!mxIsStruct(table) || mxIsEmpty(table))
    dagk::failf("class", "table must be a struct with fields CPT and sizes, not a %s", mxGetClassName(table));
  const mxArray* cpt = requireField(table, "CPT");
  const mxArray* sizesArg = requireField(table, "sizes");
  if (!mxIsSparse(cpt) || !mxIsDouble(cpt))
    dagk::failf("class", "table.CPT must be a sparse double column, not a full %s array",
                mxGetClassName(cpt));
  dagk::requireDenseNumeric(sizesArg, "table.sizes");
  dagk::requireDenseNumeric(prhs[IN_DOMAIN], "domain");
  const mxArray* evidence = prhs[IN_EVIDENCE];
  if (!mxIsCell(evidence)) dagk::failf("class", "evidence must be a cell array, not a %s", mxGetClassName(evidence));

  const int32_t dims = dagk::numel32(prhs[IN_DOMAIN], "domain");
  const int32_t nSizes = dagk::numel32(sizesArg, "table.sizes");
  if (nSizes < dims)
    dagk::failf("size", "table.sizes has %d elements; domain has %d, one size per node", nSizes, dims);
  const int32_t nNodes = dagk::numel32(evidence, "evidence");
  const dagk::DoubleValues domain(prhs[IN_DOMAIN]);
  const dagk::DoubleValues sizesValue(sizesArg);

  dagk::SliceShape shape;
  shape.sizes.resize(static_cast<size_t>(dims));
  shape.observed.assign(static_cast<size_t>(dims), dagk::kUnobserved);
  bool anyObserved = false;
  for (int32_t d = 0; d < dims; ++d) {
    const int32_t node = dagk::truncInt32(domain[d]);
    if (node < 1 || node > nNodes)
      dagk::failf("value", "domain(%d) is %s; node numbers must lie in 1..%d, the elements of evidence",
                  d + 1, dagk::numberText(domain[d]).c_str(), nNodes);
    shape.sizes[d] = dagk::truncInt32(sizesValue[d]);
    if (dagk::cellElementSet(evidence, static_cast<size_t>(node - 1))) {
      shape.observed[d] = observedValue(mxGetCell(evidence, node - 1), node);
      anyObserved = true;
    }
  }
  if (!anyObserved) {
    plhs[OUT_SLICE] = mxDuplicateArray(cpt);
    return;
  }

  for (int32_t d = 0; d < dims; ++d) {
    if (shape.sizes[d] < 1)
      dagk::failf("value", "table.sizes(%d) is %s; every size must be at least 1", d + 1,
                  dagk::numberText(sizesValue[d]).c_str());
  }
  int32_t cells = 0;
  if (!dagk::productInt32(shape.sizes.data(), shape.sizes.size(), &cells))
    dagk::fail("toolarge", "table.sizes give more than 2147483647 cells");
  const int32_t count = firstColumnCount(cpt);
  const mwIndex* rows = mxGetIr(cpt);
  // Rows increase within a column of a host sparse array: the last is the largest.
  if (count > 0 && rows[count - 1] >= cells)
    dagk::failf("value", "table.CPT has an entry in row %lld, beyond the %d cells of table.sizes",
                static_cast<long long>(rows[count - 1]) + 1, cells);

  // Room for every reduced row, but never more than the stored entries: no more can be selected.
  const int32_t reduced = dagk::reducedRows(shape);
  const int32_t capacity = std::max<int32_t>(1, std::min(reduced, count));
  mxArray* result = mxCreateSparse(static_cast<mwSize>(reduced), 1, static_cast<mwSize>(capacity), mxREAL);
  plhs[OUT_SLICE] = result;
  mxGetJc(result)[0] = 0;

  int32_t kept = 0;
  dagk::runInterruptible([&] {
    kept = dagk::sliceEvidence(shape, mxGetPr(cpt), rows, count, capacity, mxGetPr(result),
                               mxGetIr(result));
  });
  shrinkSparseColumn(result, capacity, kept);
}
