// orderPosteriors(nNodes, child, parents, weights, verbose): exact edge and parent-set
// posteriors summed over all node orders, from a list of families and their log weights.
#include <cmath>
#include <vector>

#include "host/mexhost.h"
#include "host/mexinterrupt.h"
#include "ordersums/args.h"
#include "ordersums/logspace.h"
#include "ordersums/familyposteriors.h"

namespace {
// Positions in prhs, in the order of the usage text. Being 4, IN_VERBOSE is also the number of
// inputs that come before the optional flag.
enum { IN_NODES, IN_CHILD, IN_PARENTS, IN_WEIGHTS, IN_VERBOSE };
enum { OUT_POST, OUT_LOGZ, OUT_FAMPOST, OUT_TIMES };
const char* const kUsage = "usage: [post, logZ, famPost, times] = orderPosteriors(nNodes, child, parents, weights, verbose)";
// What the memory is for, in the out-of-memory refusal.
const char* const kWork = "summing over the orders";
}  // namespace

// Control runs one way: the arguments are read into `families`, the arrays the kernel fills are
// allocated, the kernel runs inside runExactKernel, and logZ is checked before the optional
// outputs are attached.
void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  dagk::checkInputs(nrhs, prhs, IN_VERBOSE, IN_VERBOSE + 1, kUsage);
  dagk::checkOutputs(nlhs, OUT_TIMES + 1, "at most four outputs: post, logZ, famPost, times");
  dagk::FamilyArgs families;
  dagk::readFamilies(prhs[IN_NODES], prhs[IN_CHILD], prhs[IN_PARENTS], prhs[IN_WEIGHTS],
                     "weights", &dagk::orderPosteriorsBytes, kWork, &families);
  const bool verbose = dagk::optionalFlag(nrhs, prhs, IN_VERBOSE, "verbose");
  const int32_t n = families.list.nNodes;

  // The result slots beyond the first exist only when they were asked for.
  plhs[OUT_POST] = mxCreateDoubleMatrix(n, n, mxREAL);
  mxArray* famPost = nlhs > OUT_FAMPOST ? mxCreateDoubleMatrix(families.list.count, 1, mxREAL)
                                        : nullptr;
  // The kernel is handed a buffer of one double per family either way. When the caller did not ask
  // for famPost this scratch vector takes the values; otherwise it stays empty and costs nothing.
  std::vector<double> unused(famPost == nullptr ? families.list.count : 0);

  dagk::PosteriorTimes seconds;
  double logZ = 0;
  // The lambda captures by reference, so logZ, seconds and the output arrays are filled by the
  // time this call returns.
  dagk::runExactKernel(
      [&] {
        logZ = dagk::orderPosteriors(families.list, mxGetPr(plhs[OUT_POST]),
                                     famPost != nullptr ? mxGetPr(famPost) : unused.data(), &seconds,
                                     verbose ? dagk::Progress(dagk::printProgress) : dagk::Progress());
      },
      dagk::familyWorkBytes(dagk::orderPosteriorsBytes(n), n, families.list.count), kWork, n,
      families.list.count);
  // Written as a negated range so that NaN, for which both comparisons are false, is refused along
  // with zero total weight and +Inf.
  if (!(logZ > dagk::kLogZero && logZ < HUGE_VAL))
    dagk::fail("nodag", "no DAG has a nonzero weight: every order holds a node none of whose families "
               "fits before it");
  if (nlhs > OUT_LOGZ) plhs[OUT_LOGZ] = mxCreateDoubleScalar(logZ);
  if (famPost != nullptr) plhs[OUT_FAMPOST] = famPost;
  if (nlhs > OUT_TIMES) {
    // A 1 x 4 row in a fixed order that callers index by position: transforms, forward, backward,
    // nodes.
    plhs[OUT_TIMES] = mxCreateDoubleMatrix(1, 4, mxREAL);
    double* t = mxGetPr(plhs[OUT_TIMES]);
    t[0] = seconds.transforms;
    t[1] = seconds.forward;
    t[2] = seconds.backward;
    t[3] = seconds.nodes;
  }
}
