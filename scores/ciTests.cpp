// ciTests: G^2 or X^2 tests of conditional independence, x and y given a set, for many triples of
// one data set, with their degrees of freedom and chi-square p-values.
#include "host/mexhost.h"
#include "host/mexinterrupt.h"
#include "scores/args.h"
#include "scores/citest.h"
#include "scores/shards.h"

namespace {
enum { IN_DATA, IN_ARITIES, IN_X, IN_Y, IN_GIVEN, IN_TEST };
enum { OUT_P, OUT_STAT, OUT_DF };
constexpr const char* kUsage = "Usage: [p, stat, df] = ciTests(data, arities, x, y, given, test)";

// Sharded records: every test's table counted on this process's block, summed over the
// processes, then tested.
void testShards(const dagk::ScoreData& data, const dagk::CiTriples& tests, const dagk::CodedData& view,
                dagk::CiStatistic kind, double* p, double* stat, double* df) {
  using namespace dagk::shards;
  const int32_t m = tests.m, k = tests.k;
  Fingerprint print;
  print.add(data.arities.data(), data.arities.size() * sizeof(int32_t));
  print.add(tests.x.get(), static_cast<size_t>(m) * sizeof(int32_t));
  print.add(tests.y.get(), static_cast<size_t>(m) * sizeof(int32_t));
  print.add(tests.given.get(), static_cast<size_t>(m) * static_cast<size_t>(k) * sizeof(int32_t));
  const std::vector<int64_t> words = {m, k, data.nVars, static_cast<int64_t>(kind),
                                      static_cast<int64_t>(print.h)};
  agreeAndCount(words, data.nRecords);
  std::vector<int64_t> cells(static_cast<size_t>(m));
  std::vector<int32_t> set(static_cast<size_t>(k));
  for (int32_t t = 0; t < m; ++t) {
    int32_t kk = 0;
    for (int32_t c = 0; c < k; ++c) {
      const int32_t v = tests.given[t + static_cast<size_t>(c) * m];
      if (v >= 0) set[kk++] = v;
    }
    cells[t] = dagk::ciCells(data.arities.data(), tests.x[t], tests.y[t], set.data(), kk);
  }
  const std::vector<int64_t> offsets = tableOffsets(cells, "test");
  const uint64_t bytes = dagk::addBytes(dagk::bytesOf(static_cast<uint64_t>(offsets[m]), sizeof(int64_t)),
                                        dagk::bytesOf(static_cast<uint64_t>(data.nRecords), sizeof(int64_t)));
  dagk::requireMemory(bytes, "counting the sharded tables of the tests");
  std::vector<int64_t> tables(static_cast<size_t>(offsets[m]));
  dagk::runInterruptible([&] {
    dagk::ciTables(view, tests.x.get(), tests.y.get(), tests.given.get(), m, k, offsets.data(), tables.data());
  });
  sumTables(tables);
  dagk::runInterruptible([&] {
    dagk::tableTests(data.arities.data(), tests.x.get(), tests.y.get(), m, offsets.data(), tables.data(), kind, p, stat, df);
  });
}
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
  if (dagk::mpi::shards()) {
    testShards(data, tests, view, kind, mxGetPr(plhs[OUT_P]), mxGetPr(stat), mxGetPr(df));
  } else {
    // Every result is written on each run, so a run repeated after another signal leaves none
    // stale.
    dagk::runInterruptible([&] {
      dagk::ciTests(view, tests.x.get(), tests.y.get(), tests.given.get(), tests.m, tests.k, kind,
                    mxGetPr(plhs[OUT_P]), mxGetPr(stat), mxGetPr(df));
    });
  }
  if (nlhs > OUT_STAT) plhs[OUT_STAT] = stat; else mxDestroyArray(stat);
  if (nlhs > OUT_DF) plhs[OUT_DF] = df; else mxDestroyArray(df);
}
