// tupleToLinear: rows of 1-based subscripts to 1-based column-major linear indices.
#include "arrays/linearindex.h"
#include "host/mexhost.h"
#include "host/mexinterrupt.h"

namespace {

enum { IN_SIZES, IN_SUBSCRIPTS };
enum { OUT_INDEX };

constexpr const char* kUsage = "Usage: index = tupleToLinear(sizes, subscripts)";

// Called only for a plan whose status is not kOk. faultDim is 0-based, so the messages add 1 to
// match the caller's numbering.
void failPlan(const dagk::IndexPlan& plan) {
  if (plan.status == dagk::IndexPlanStatus::kNegativeShift)
    dagk::failf("value", "sizes(%d) is below 1; with sizes of 1 and 2 every size but the last must be 1 or 2",
                plan.faultDim + 1);
  // This rule is reported by the count of dimensions: 31 sizes of 2 give 2^31 = 2147483648 cells,
  // one over the limit.
  if (plan.rule == dagk::IndexRule::kAllTwos)
    dagk::failf("toolarge", "sizes has %d elements of at most 2; a table of 2^%d cells exceeds 2147483647 cells",
                plan.dims, plan.dims);
  dagk::failf("toolarge", "the product of sizes(1..%d) exceeds 2147483647 cells", plan.faultDim + 1);
}

// Names the first subscript whose truncation does not fit 32 bits (there is one).
void failSubscript(const double* subs, int32_t rows, int32_t dims) {
  // Covers only the first dims columns, the ones the index is built from.
  const size_t n = static_cast<size_t>(rows) * static_cast<size_t>(dims);
  // i runs down the columns, so with 3 rows, i = 4 is reported as row 2, column 2.
  for (size_t i = 0; i < n; ++i) {
    if (!dagk::truncFitsInt32(subs[i]))
      dagk::failf("value", "subscript %s in row %zu, column %zu does not truncate to a 32-bit integer",
                  dagk::numberText(subs[i]).c_str(), i % rows + 1, i / rows + 1);
  }
  dagk::fail("value", "a subscript does not fit 32 bits");
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  dagk::checkInputs(nrhs, prhs, 2, dagk::kAnyCount, kUsage);
  dagk::checkOutputs(nlhs, OUT_INDEX + 1, kUsage);
  dagk::requireDenseNumeric(prhs[IN_SIZES], "sizes");
  dagk::requireDenseNumeric(prhs[IN_SUBSCRIPTS], "subscripts");
  const mxArray* subsArg = prhs[IN_SUBSCRIPTS];
  // Tested before sizes, so when both are empty the result is 0-by-0, not 1.
  if (mxIsEmpty(subsArg)) {
    plhs[OUT_INDEX] = mxCreateDoubleMatrix(0, 0, mxREAL);
    return;
  }
  // With no dimensions there are no terms to add to the leading 1, so one scalar is returned
  // however many rows subscripts has.
  if (mxIsEmpty(prhs[IN_SIZES])) {
    plhs[OUT_INDEX] = mxCreateDoubleScalar(1.0);
    return;
  }
  const dagk::DoubleValues sizes(prhs[IN_SIZES]);
  const int32_t dims = dagk::numel32(prhs[IN_SIZES], "sizes");
  const int32_t rows = dagk::rows32(subsArg, "subscripts");
  // Extra columns are accepted and ignored; fewer would make the index read past the end of the
  // subscripts.
  if (mxGetN(subsArg) < static_cast<size_t>(dims))
    dagk::failf("size", "subscripts has %zu columns; sizes has %d elements, one per column",
                mxGetN(subsArg), dims);
  const dagk::IndexPlan plan = dagk::planLinearIndex(sizes.data(), dims);
  if (plan.status != dagk::IndexPlanStatus::kOk) failPlan(plan);
  const dagk::DoubleValues subs(subsArg);

  // Left uncleared because a successful linearIndex fills every row; a partly filled one ends in
  // the error below.
  plhs[OUT_INDEX] = mxCreateUninitNumericMatrix(static_cast<mwSize>(rows), 1, mxDOUBLE_CLASS, mxREAL);

  bool fits = true;
  dagk::runInterruptible(
      [&] { fits = dagk::linearIndex(plan, subs.data(), rows, mxGetPr(plhs[OUT_INDEX])); });
  if (!fits) failSubscript(subs.data(), rows, dims);
}
