// ciTests: G^2 or X^2 tests of conditional independence, x and y given a set, for many triples of
// one data set, with their degrees of freedom and chi-square p-values.
#include "host/mexhost.h"
#include "host/mexinterrupt.h"
#include "scores/args.h"
#include "scores/citest.h"

namespace {
enum { IN_DATA, IN_ARITIES, IN_X, IN_Y, IN_GIVEN, IN_TEST };
enum { OUT_P, OUT_STAT, OUT_DF };
constexpr const char* kUsage = "Usage: [p, stat, df] = ciTests(data, arities, x, y, given, test)";
}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  dagk::checkInputs(nrhs, prhs, IN_GIVEN + 1, IN_TEST + 1, kUsage);
  dagk::checkOutputs(nlhs, OUT_DF + 1, kUsage);
  dagk::ScoreData data;
  dagk::readData(prhs[IN_DATA], prhs[IN_ARITIES], &data);
  const dagk::CiStatistic kind = dagk::readStatistic(dagk::argOrNull(nrhs, prhs, IN_TEST));
  dagk::CiTriples tests;
  dagk::readTriples(prhs[IN_X], prhs[IN_Y], prhs[IN_GIVEN], data, &tests);
  const dagk::CodedColumns coded(data, tests);

  plhs[OUT_P] = mxCreateDoubleMatrix(static_cast<mwSize>(tests.m), 1, mxREAL);
  mxArray* stat = mxCreateDoubleMatrix(static_cast<mwSize>(tests.m), 1, mxREAL);
  mxArray* df = mxCreateDoubleMatrix(static_cast<mwSize>(tests.m), 1, mxREAL);
  const dagk::CodedData view{coded.columns(), data.nRecords, data.nVars, data.arities.data()};
  // Every result is written on each run, so a run repeated after another signal leaves none stale.
  dagk::runInterruptible([&] {
    dagk::ciTests(view, tests.x.get(), tests.y.get(), tests.given.get(), tests.m, tests.k, kind,
                  mxGetPr(plhs[OUT_P]), mxGetPr(stat), mxGetPr(df));
  });
  if (nlhs > OUT_STAT) plhs[OUT_STAT] = stat; else mxDestroyArray(stat);
  if (nlhs > OUT_DF) plhs[OUT_DF] = df; else mxDestroyArray(df);
}
