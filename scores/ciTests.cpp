// ciTests: G^2 or X^2 tests of conditional independence, x and y given a set, for many triples of
// one data set, with their degrees of freedom and chi-square p-values.

#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

#include "host/mexhost.h"
#include "host/mexinterrupt.h"
#include "host/threads.h"
#include "scores/citest.h"
#include "scores/mexcolumns.h"

namespace {

enum { IN_DATA, IN_ARITIES, IN_X, IN_Y, IN_GIVEN, IN_TEST };
enum { OUT_P, OUT_STAT, OUT_DF };

constexpr const char* kUsage = "Usage: [p, stat, df] = ciTests(data, arities, x, y, given, test)";

// Working memory beyond this is refused rather than risked: the host would die, not fail.
constexpr double kMaxWorkBytes = 8.0 * 1024 * 1024 * 1024;

dagk::CiStatistic testKind(const mxArray* a) {
  if (!mxIsChar(a)) dagk::fail("option", "test must be \"g2\" or \"x2\"");
  char buf[8] = {0};
  if (mxGetNumberOfElements(a) >= sizeof buf || mxGetString(a, buf, sizeof buf) != 0)
    dagk::fail("option", "test must be \"g2\" or \"x2\"");
  for (char& c : buf) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (std::strcmp(buf, "g2") == 0) return dagk::CiStatistic::G2;
  if (std::strcmp(buf, "x2") == 0) return dagk::CiStatistic::X2;
  dagk::failf("option", "test \"%s\" is not known; it must be \"g2\" or \"x2\"", buf);
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  dagk::checkInputs(nrhs, prhs, 5, 6, kUsage);
  dagk::checkOutputs(nlhs, 3, kUsage);
  const mxArray* data = prhs[IN_DATA];
  int32_t nRecords = 0, nVars = 0;
  const std::vector<int32_t> arities = dagk::dataArities(data, prhs[IN_ARITIES], &nRecords, &nVars);

  const mxArray* xArg = prhs[IN_X];
  const mxArray* yArg = prhs[IN_Y];
  dagk::requireRealNumeric(xArg, "x");
  dagk::requireRealNumeric(yArg, "y");
  const int32_t m = dagk::numel32(xArg, "x");
  if (mxGetNumberOfElements(yArg) != static_cast<size_t>(m))
    dagk::failf("size", "y has %zu elements; x names %d tests, one y each", mxGetNumberOfElements(yArg), m);
  const mxArray* givenArg = prhs[IN_GIVEN];
  dagk::requireRealNumeric(givenArg, "given");
  if (mxGetNumberOfDimensions(givenArg) != 2) dagk::fail("size", "given must be a matrix, one row per test");
  // An empty matrix means no test has a conditioning set, whatever its shape.
  const int32_t k = mxIsEmpty(givenArg) ? 0 : dagk::cols32(givenArg, "a row of given");
  if (k > 0 && mxGetM(givenArg) != static_cast<size_t>(m))
    dagk::failf("size", "given has %zu rows; x names %d tests, one row each", mxGetM(givenArg), m);
  const dagk::CiStatistic kind = nrhs > IN_TEST ? testKind(prhs[IN_TEST]) : dagk::CiStatistic::G2;

  std::vector<int32_t> x(static_cast<size_t>(m)), y(static_cast<size_t>(m));
  std::vector<int32_t> given(static_cast<size_t>(m) * static_cast<size_t>(k));
  std::vector<char> used(static_cast<size_t>(nVars), 0);
  for (int32_t t = 0; t < m; ++t) {
    const size_t ti = static_cast<size_t>(t);
    x[ti] = dagk::nodeNumber(dagk::valueAt(xArg, ti), nVars, false, "x", ti + 1, 0);
    y[ti] = dagk::nodeNumber(dagk::valueAt(yArg, ti), nVars, false, "y", ti + 1, 0);
    if (x[ti] == y[ti]) dagk::failf("value", "test %d asks whether node %d is independent of itself", t + 1, x[ti] + 1);
    used[static_cast<size_t>(x[ti])] = used[static_cast<size_t>(y[ti])] = 1;
    for (int32_t c = 0; c < k; ++c) {
      const size_t at = ti + static_cast<size_t>(c) * static_cast<size_t>(m);
      const int32_t v = dagk::nodeNumber(dagk::valueAt(givenArg, at), nVars, true, "given", ti + 1,
                                         static_cast<size_t>(c) + 1);
      given[at] = v;
      if (v < 0) continue;
      if (v == x[ti] || v == y[ti])
        dagk::failf("value", "given row %d lists node %d, which the test is of, among the nodes given", t + 1, v + 1);
      for (int32_t e = 0; e < c; ++e)
        if (given[ti + static_cast<size_t>(e) * static_cast<size_t>(m)] == v)
          dagk::failf("value", "given row %d lists node %d twice", t + 1, v + 1);
      used[static_cast<size_t>(v)] = 1;
    }
  }

  size_t nUsed = 0;
  for (char u : used) nUsed += u ? 1 : 0;
  const double workBytes =
      static_cast<double>(nRecords) * static_cast<double>(nUsed) * sizeof(int32_t) +
      static_cast<double>(dagk::threadCount(0)) * static_cast<double>(dagk::ciScratchBytes(nRecords, k)) +
      static_cast<double>(dagk::ciBatchBytes(m, k));
  if (workBytes > kMaxWorkBytes)
    dagk::failf("memory", "testing these triples of %d records needs %.1f GiB of working memory; at most %.0f GiB is allowed",
                nRecords, workBytes / (1024.0 * 1024 * 1024), kMaxWorkBytes / (1024.0 * 1024 * 1024));

  // Only the columns some test names are coded (and checked): the others cannot change a result.
  std::unique_ptr<int32_t[]> codes;
  const std::vector<const int32_t*> columns = dagk::codeColumns(data, arities, used, codes);

  plhs[OUT_P] = mxCreateDoubleMatrix(static_cast<mwSize>(m), 1, mxREAL);
  mxArray* stat = mxCreateDoubleMatrix(static_cast<mwSize>(m), 1, mxREAL);
  mxArray* df = mxCreateDoubleMatrix(static_cast<mwSize>(m), 1, mxREAL);
  const dagk::CodedData coded{columns.data(), nRecords, nVars, arities.data()};
  // Every result is written on each run, so a run repeated after another signal leaves none stale.
  dagk::runInterruptible([&] {
    dagk::ciTests(coded, x.data(), y.data(), given.data(), m, k, kind, mxGetPr(plhs[OUT_P]), mxGetPr(stat),
                  mxGetPr(df));
  });
  if (nlhs > OUT_STAT) plhs[OUT_STAT] = stat; else mxDestroyArray(stat);
  if (nlhs > OUT_DF) plhs[OUT_DF] = df; else mxDestroyArray(df);
}
