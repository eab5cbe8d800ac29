// familyScores: the log scores of many families (a child and its parents) of one data set.
#include "host/mexhost.h"
#include "host/mexinterrupt.h"
#include "scores/args.h"
#include "scores/localscores.h"
#include "scores/shards.h"

namespace {
enum { IN_DATA, IN_ARITIES, IN_CHILD, IN_PARENTS, IN_SCORE, IN_ESS };
enum { OUT_SCORES };
constexpr const char* kUsage = "Usage: scores = familyScores(data, arities, child, parents, score, ess)";

// Sharded records: every family's table counted on this process's block, summed over the
// processes, then scored, into out.
void scoreShards(const dagk::ScoreData& data, const dagk::ScoreFamilies& families,
                 const dagk::CodedData& view, dagk::ScoreKind kind, double ess, double* out) {
  using namespace dagk::shards;
  const int32_t m = families.m, k = families.k;
  Fingerprint print;
  print.add(data.arities.data(), data.arities.size() * sizeof(int32_t));
  print.add(families.child.get(), static_cast<size_t>(m) * sizeof(int32_t));
  print.add(families.parents.get(), static_cast<size_t>(m) * static_cast<size_t>(k) * sizeof(int32_t));
  int64_t essBits;
  std::memcpy(&essBits, &ess, sizeof essBits);
  const std::vector<int64_t> words = {m, k, data.nVars, static_cast<int64_t>(kind), essBits,
                                      static_cast<int64_t>(print.h)};
  const int64_t nAll = agreeAndCount(words, data.nRecords);
  std::vector<int64_t> cells(static_cast<size_t>(m));
  std::vector<int32_t> par(static_cast<size_t>(k));
  for (int32_t f = 0; f < m; ++f) {
    int32_t kk = 0;
    for (int32_t c = 0; c < k; ++c) {
      const int32_t v = families.parents[f + static_cast<size_t>(c) * m];
      if (v >= 0) par[kk++] = v;
    }
    cells[f] = dagk::familyCells(data.arities.data(), families.child[f], par.data(), kk);
  }
  const std::vector<int64_t> offsets = tableOffsets(cells, "family");
  const uint64_t bytes = dagk::addBytes(dagk::bytesOf(static_cast<uint64_t>(offsets[m]), sizeof(int64_t)),
                                        dagk::bytesOf(static_cast<uint64_t>(data.nRecords), sizeof(int64_t)));
  dagk::requireMemory(bytes, "counting the sharded tables of the families");
  std::vector<int64_t> tables(static_cast<size_t>(offsets[m]));
  dagk::runInterruptible([&] {
    dagk::familyTables(view, families.child.get(), families.parents.get(), m, k, offsets.data(), tables.data());
  });
  sumTables(tables);
  dagk::runInterruptible([&] {
    dagk::tableScores(data.arities.data(), families.child.get(), families.parents.get(), m, k,
                      offsets.data(), tables.data(), nAll, kind, ess, out);
  });
}
}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  dagk::checkInputs(nrhs, prhs, IN_SCORE + 1, IN_ESS + 1, kUsage);
  dagk::checkOutputs(nlhs, OUT_SCORES + 1, kUsage);
  dagk::ScoreData data;
  dagk::readData(prhs[IN_DATA], prhs[IN_ARITIES], &data);
  const dagk::ScoreKind kind = dagk::readScore(prhs[IN_SCORE]);
  const double ess = dagk::readEss(dagk::argOrNull(nrhs, prhs, IN_ESS), kind);
  dagk::ScoreFamilies families;
  dagk::readFamilies(prhs[IN_CHILD], prhs[IN_PARENTS], data, &families);
  const dagk::CodedColumns coded(data, families);

  // Left uninitialised: the kernel writes every score, and clearing a long result first would run
  // without answering Ctrl-C.
  plhs[OUT_SCORES] = mxCreateUninitNumericMatrix(static_cast<mwSize>(families.m), 1, mxDOUBLE_CLASS, mxREAL);
  const dagk::CodedData view{coded.columns(), data.nRecords, data.nVars, data.arities.data()};
  if (dagk::mpi::shards()) {
    scoreShards(data, families, view, kind, ess, mxGetPr(plhs[OUT_SCORES]));
    return;
  }
  // Every score is written on each run, so a run repeated after another signal leaves none stale.
  dagk::runInterruptible([&] {
    dagk::familyScores(view, families.child.get(), families.parents.get(), families.m, families.k,
                       kind, ess, mxGetPr(plhs[OUT_SCORES]));
  });
}
