// valueTally: how often each whole value 1..n occurs in an array.
#include <algorithm>

#include "arrays/tally.h"
#include "host/mexhost.h"
#include "host/mexinterrupt.h"

namespace {

enum { IN_X, IN_N };
enum { OUT_COUNTS };

constexpr const char* kUsage = "Usage: h = valueTally(x, n)";
// The system's own text, kept as it is, two spaces after the full stop included.
constexpr const char* kSparse = "Cannot handle sparse matrices.  Sorry.";

// A negative bin count (a negative or NaN n, or a largest value beyond 32 bits) means no bins:
// an empty x then gives a 1x0 row and any element is out of bounds.
int32_t binsOrNone(int32_t n) { return n < 0 ? 0 : n; }

// The result row and the host's copy of it must fit in memory: a row of 2^27 doubles is 1 GiB.
// Larger counts, asked for by a scalar, would exhaust the host instead of failing cleanly.
constexpr int32_t kMaxBins = int32_t{1} << 27;

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  dagk::checkInputs(nrhs, prhs, 1, 2, kUsage);
  dagk::checkOutputs(nlhs, OUT_COUNTS + 1, kUsage);
  const mxArray* x = prhs[IN_X];
  if (mxIsSparse(x)) dagk::fail("sparse", kSparse);
  dagk::requireDenseNumeric(x, "x");
  dagk::numel32(x, "x");
  const bool given = nrhs == 2;
  const double nValue = given ? dagk::firstValue(prhs[IN_N], "n") : 0.0;
  const dagk::DoubleValues values(x);

  // The bounds are known after the first pass, so an element outside 1..n is refused before the
  // result exists; the counting pass then needs no test.
  dagk::TallyRange range{};
  dagk::runInterruptible([&] { range = dagk::tallyRange(values.data(), values.size()); });
  int32_t bins = given ? dagk::truncInt32(nValue) : dagk::tallyBinsFromData(range);
  bins = binsOrNone(bins);
  if (values.size() > 0 && !dagk::tallyInBounds(range, bins)) dagk::fail("value", "value out of bounds");
  if (bins > kMaxBins)
    dagk::failf("toolarge", "%s is %d; at most %d bins are supported", given ? "n" : "the largest value",
                bins, kMaxBins);

  plhs[OUT_COUNTS] = mxCreateDoubleMatrix(1, static_cast<mwSize>(bins), mxREAL);
  double* counts = mxGetPr(plhs[OUT_COUNTS]);
  // The counts are added to the table, so a counting pass run again starts from zeros.
  dagk::runInterruptible([&] {
    std::fill(counts, counts + bins, 0.0);
    dagk::tallyValues(values.data(), values.size(), bins, counts);
  });
}
