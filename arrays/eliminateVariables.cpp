// eliminateVariables: the exact joint posterior of target variables of a discrete Bayesian
// network given evidence, and the log probability of the evidence, by variable elimination.
#include <cstdint>
#include <cstdio>
#include <new>

#include "arrays/args.h"
#include "arrays/elimination.h"
#include "host/memory.h"
#include "host/mexhost.h"
#include "host/mexinterrupt.h"

namespace {

enum { IN_TABLES, IN_DAG, IN_EVIDENCE, IN_TARGET };
enum { OUT_JOINT, OUT_LOGP };

constexpr const char* kUsage =
    "Usage: [joint, logp] = eliminateVariables(tables, dag, evidence, target)";
// One table of 2^27 doubles is 1 GB: a larger cluster is refused before anything is made.
constexpr double kMaxEntries = 134217728.0;

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  dagk::checkInputs(nrhs, prhs, 4, 4, kUsage);
  dagk::checkOutputs(nlhs, 2, kUsage);
  dagk::EliminationArgs args;
  dagk::readElimination(prhs[IN_TABLES], prhs[IN_DAG], prhs[IN_EVIDENCE], prhs[IN_TARGET], &args);
  dagk::EliminationPlan plan;
  dagk::runInterruptible([&] { plan = dagk::planElimination(args.in); });
  if (plan.largest > kMaxEntries)
    dagk::failf("toolarge",
                "exact inference needs a table of %.4g entries (%.3g GB); at most 2^27 are made",
                plan.largest, plan.largest * 8 / 1073741824.0);
  const uint64_t bytes = dagk::eliminationBytes(args.in, plan);
  char work[128];
  std::snprintf(work, sizeof work, "exact inference over %d nodes (a largest table of %.4g entries)",
                args.in.n, plan.largest);
  dagk::requireMemory(bytes, work);

  plhs[OUT_JOINT] = mxCreateDoubleMatrix(static_cast<mwSize>(args.keep), 1, mxREAL);
  double logp = 0;
  bool noMemory = false;
  try {
    dagk::runInterruptible([&] { logp = dagk::runElimination(args.in, plan, mxGetPr(plhs[OUT_JOINT])); });
  } catch (const std::bad_alloc&) {
    noMemory = true;
  }
  if (noMemory) dagk::failMemory(bytes, work);
  if (nlhs > OUT_LOGP) plhs[OUT_LOGP] = mxCreateDoubleScalar(logp);
}
