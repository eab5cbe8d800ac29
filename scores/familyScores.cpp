// familyScores: the log scores of many families (a child and its parents) of one data set.
#include "host/mexhost.h"
#include "host/mexinterrupt.h"
#include "scores/args.h"
#include "scores/localscores.h"

namespace {
enum { IN_DATA, IN_ARITIES, IN_CHILD, IN_PARENTS, IN_SCORE, IN_ESS };
enum { OUT_SCORES };
constexpr const char* kUsage = "Usage: scores = familyScores(data, arities, child, parents, score, ess)";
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
  // Every score is written on each run, so a run repeated after another signal leaves none stale.
  dagk::runInterruptible([&] {
    dagk::familyScores(view, families.child.get(), families.parents.get(), families.m, families.k,
                       kind, ess, mxGetPr(plhs[OUT_SCORES]));
  });
}
