// orderMcmc(candidates, child, parents, weights, chains, iterations, burnIn, thin, seed, samples,
// verbose): edge posteriors sampled over node orders, each node's parent sets within its
// candidates but for at most one parent from outside them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "host/mexhost.h"
#include "host/memory.h"
#include "host/mexinterrupt.h"
#include "ordersums/args.h"
#include "ordersums/ordersampler.h"

namespace {
enum {
  IN_CANDIDATES, IN_CHILD, IN_PARENTS, IN_WEIGHTS, IN_CHAINS, IN_ITERATIONS,
  IN_BURNIN, IN_THIN, IN_SEED, IN_SAMPLES, IN_VERBOSE
};
enum {
  OUT_POST, OUT_CHAINPOST, OUT_INDICATORS, OUT_RHAT, OUT_ACCEPTANCE, OUT_ORDERS, OUT_SCORES,
  OUT_DAGS, OUT_TIMES, OUT_RESTARTED, OUT_SCORESTATS
};
const char* const kUsage =
    "usage: [post, chainPost, indicators, rhat, acceptance, orders, scores, dags, times, "
    "restarted, scoreStats] = "
    "orderMcmc(candidates, child, parents, weights, chains, iterations, burnIn, thin, seed, "
    "samples, verbose)";

// More chains than this are refused: each holds n^2 sums, and the work is shared out per chain.
constexpr double kMostChains = 4096;
}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  dagk::checkInputs(nrhs, prhs, IN_ITERATIONS + 1, IN_VERBOSE + 1, kUsage);
  dagk::checkOutputs(nlhs, OUT_SCORESTATS + 1, "at most eleven outputs");
  dagk::McmcArgs problem;
  dagk::readMcmcProblem(prhs[IN_CANDIDATES], prhs[IN_CHILD], prhs[IN_PARENTS], prhs[IN_WEIGHTS], &problem);
  const int32_t n = problem.view.nNodes;
  dagk::McmcSettings s;
  s.chains = dagk::wholeNumberArg(nrhs, prhs, IN_CHAINS, "chains", 1, kMostChains, 4, false);
  s.iterations = dagk::wholeNumberArg(nrhs, prhs, IN_ITERATIONS, "iterations", 1, 2147483647.0, 1, false);
  s.burnIn = dagk::wholeNumberArg(nrhs, prhs, IN_BURNIN, "burnIn", 0, s.iterations - 1, 0, true);
  s.thin = dagk::wholeNumberArg(nrhs, prhs, IN_THIN, "thin", 1, 2147483647.0, 1, true);
  s.seed = dagk::readSeed(nrhs, prhs, IN_SEED, s.seed);
  const int32_t L = dagk::samplesPerChain(s);
  if (L < 1)
    dagk::failf("value", "%d iterations after a burn-in of %d, thinned by %d, leave no sample", s.iterations,
                s.burnIn, s.thin);
  const double mostSamples = static_cast<double>(L) * s.chains;
  s.samples = dagk::wholeNumberArg(nrhs, prhs, IN_SAMPLES, "samples", 0, std::min(mostSamples, 2147483647.0), 0, true);
  const bool verbose = dagk::optionalFlag(nrhs, prhs, IN_VERBOSE, "verbose");
  const uint64_t n2 = static_cast<uint64_t>(n) * n;
  // Beside the kernel's own: per family its copies read here and its place in weight order; the
  // results.
  const uint64_t familyBytes = dagk::bytesOf(problem.familyMask.size(), dagk::kMcmcBytesPerFamily);
  const uint64_t bytes = dagk::addBytes(
      dagk::addBytes(dagk::orderMcmcBytes(problem.view, s), familyBytes),
      dagk::addBytes(dagk::bytesOf(n2, s.samples), dagk::bytesOf(16 * n2, s.chains)));
  char work[160];
  std::snprintf(work, sizeof work,
                "order MCMC over %d nodes (candidate tables of n x 2^K doubles, %d chains' sums, %d DAGs)",
                n, s.chains, s.samples);
  dagk::requireMemory(bytes, work);

  const mwSize cube[3] = {static_cast<mwSize>(n), static_cast<mwSize>(n), static_cast<mwSize>(s.chains)};
  const mwSize dagDims[3] = {static_cast<mwSize>(n), static_cast<mwSize>(n), static_cast<mwSize>(s.samples)};
  plhs[OUT_POST] = mxCreateDoubleMatrix(n, n, mxREAL);
  mxArray* chainPost = mxCreateNumericArray(3, cube, mxDOUBLE_CLASS, mxREAL);
  mxArray* indicators = mxCreateNumericArray(3, cube, mxDOUBLE_CLASS, mxREAL);
  mxArray* rhat = mxCreateDoubleMatrix(n, n, mxREAL);
  mxArray* acceptance = mxCreateDoubleMatrix(1, s.chains, mxREAL);
  mxArray* orders = mxCreateDoubleMatrix(n, s.chains, mxREAL);
  mxArray* scores = mxCreateDoubleMatrix(1, s.chains, mxREAL);
  mxArray* dags = mxCreateLogicalArray(3, dagDims);
  mxArray* restarted = mxCreateLogicalMatrix(1, s.chains);
  mxArray* scoreStats = mxCreateDoubleMatrix(2, s.chains, mxREAL);
  std::vector<double> scoreMean(static_cast<size_t>(s.chains)), scoreVar(static_cast<size_t>(s.chains));
  std::vector<int32_t> bestOrder(static_cast<size_t>(n2 / n * s.chains));

  dagk::McmcResult out;
  out.posterior = mxGetPr(plhs[OUT_POST]);
  out.edgeMean = mxGetPr(chainPost);
  out.indicatorMean = mxGetPr(indicators);
  out.rhat = mxGetPr(rhat);
  out.dags = reinterpret_cast<uint8_t*>(mxGetLogicals(dags));
  out.acceptance = mxGetPr(acceptance);
  out.bestOrder = bestOrder.data();
  out.bestScore = mxGetPr(scores);
  out.restarted = reinterpret_cast<uint8_t*>(mxGetLogicals(restarted));
  out.scoreMean = scoreMean.data();
  out.scoreVar = scoreVar.data();
  const dagk::McmcProgress progress = [](int64_t done, int64_t total, double worst) {
    char line[160];
    if (std::isnan(worst))
      std::snprintf(line, sizeof line, "order MCMC: %lld of %lld iterations (%.0f%%)",
                    static_cast<long long>(done), static_cast<long long>(total), 100.0 * done / total);
    else
      std::snprintf(line, sizeof line, "order MCMC: %lld of %lld iterations (%.0f%%), largest rhat %.3f",
                    static_cast<long long>(done), static_cast<long long>(total), 100.0 * done / total, worst);
    dagk::printProgress(line);
  };
  std::string refusal;
  bool noMemory = false;
  try {
    dagk::runInterruptible([&] {
      try {
        dagk::orderMcmc(problem.view, s, &out, verbose ? progress : dagk::McmcProgress());
      } catch (const dagk::McmcError& e) {
        refusal = e.what();
      }
    });
  } catch (const std::bad_alloc&) {
    noMemory = true;
  }
  if (noMemory) dagk::failMemory(bytes, work);
  if (!refusal.empty()) dagk::fail("nodag", refusal.c_str());

  double* orderOut = mxGetPr(orders);
  for (size_t k = 0; k < bestOrder.size(); ++k) orderOut[k] = bestOrder[k] + 1.0;
  mxArray* results[] = {plhs[OUT_POST], chainPost, indicators, rhat, acceptance, orders, scores, dags, nullptr};
  for (int k = OUT_CHAINPOST; k < OUT_TIMES; ++k) {
    if (nlhs > k) plhs[k] = results[k];
    else mxDestroyArray(results[k]);
  }
  if (nlhs > OUT_TIMES) {
    plhs[OUT_TIMES] = mxCreateDoubleMatrix(1, 2, mxREAL);
    mxGetPr(plhs[OUT_TIMES])[0] = out.seconds[0];
    mxGetPr(plhs[OUT_TIMES])[1] = out.seconds[1];
  }
  if (nlhs > OUT_RESTARTED) plhs[OUT_RESTARTED] = restarted;
  else mxDestroyArray(restarted);
  double* stats = mxGetPr(scoreStats);
  for (int32_t c = 0; c < s.chains; ++c) {
    stats[2 * c] = scoreMean[c];
    stats[2 * c + 1] = scoreVar[c];
  }
  if (nlhs > OUT_SCORESTATS) plhs[OUT_SCORESTATS] = scoreStats;
  else mxDestroyArray(scoreStats);
}
