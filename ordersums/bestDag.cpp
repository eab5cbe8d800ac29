// bestDag(nNodes, child, parents, scores, verbose): the highest-scoring DAG whose every node takes
// one of its listed families, by dynamic programming over subsets.
#include <vector>

#include "host/mexhost.h"
#include "host/mexinterrupt.h"
#include "ordersums/dagsearch.h"
#include "ordersums/args.h"
#include "ordersums/logspace.h"

namespace {
enum { IN_NODES, IN_CHILD, IN_PARENTS, IN_SCORES, IN_VERBOSE };
enum { OUT_CHOSEN, OUT_SCORE, OUT_TIMES };
const char* const kUsage = "usage: [chosen, score, times] = bestDag(nNodes, child, parents, scores, verbose)";
// What the memory is for, in the out-of-memory refusal.
const char* const kWork = "finding the best DAG";
}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  dagk::checkInputs(nrhs, prhs, IN_VERBOSE, IN_VERBOSE + 1, kUsage);
  dagk::checkOutputs(nlhs, OUT_TIMES + 1, "at most three outputs: chosen, score, times");
  dagk::FamilyArgs families;
  dagk::readFamilies(prhs[IN_NODES], prhs[IN_CHILD], prhs[IN_PARENTS], prhs[IN_SCORES], "scores",
                     &dagk::bestDagBytes, kWork, &families);
  const bool verbose = dagk::optionalFlag(nrhs, prhs, IN_VERBOSE, "verbose");
  const int32_t n = families.list.nNodes;

  std::vector<int32_t> chosen(static_cast<size_t>(n), -1);
  dagk::BestDagTimes seconds;
  double score = 0;
  dagk::runExactKernel(
      [&] {
        score = dagk::bestDag(families.list, chosen.data(), &seconds,
                              verbose ? dagk::Progress(dagk::printProgress) : dagk::Progress());
      },
      dagk::familyWorkBytes(dagk::bestDagBytes(n), n, families.list.count), kWork, n,
      families.list.count);
  if (score == dagk::kLogZero)
    dagk::fail("nodag", "no DAG can be built from the families of finite score: some node has none that "
               "fits before it in any order");

  // The result slots beyond the first exist only when they were asked for.
  plhs[OUT_CHOSEN] = mxCreateDoubleMatrix(1, n, mxREAL);
  double* c = mxGetPr(plhs[OUT_CHOSEN]);
  for (int32_t i = 0; i < n; ++i) c[i] = chosen[i] + 1.0;
  if (nlhs > OUT_SCORE) plhs[OUT_SCORE] = mxCreateDoubleScalar(score);
  if (nlhs > OUT_TIMES) {
    plhs[OUT_TIMES] = mxCreateDoubleMatrix(1, 2, mxREAL);
    mxGetPr(plhs[OUT_TIMES])[0] = seconds.transforms;
    mxGetPr(plhs[OUT_TIMES])[1] = seconds.sinks;
  }
}
