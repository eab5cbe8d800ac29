// orderMcmc(candidates, child, parents, weights, chains, iterations, burnIn, thin, seed, samples,
// verbose): edge posteriors sampled over node orders, each node's parent sets within its
// candidates.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <numeric>
#include <string>
#include <algorithm>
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
  OUT_DAGS, OUT_TIMES, OUT_RESTARTED
};
const char* const kUsage =
    "usage: [post, chainPost, indicators, rhat, acceptance, orders, scores, dags, times, "
    "restarted] = "
    "orderMcmc(candidates, child, parents, weights, chains, iterations, burnIn, thin, seed, "
    "samples, verbose)";

// Per family: its copies read here, its index by child and its place in weight order.
constexpr uint64_t kBytesPerFamily = 40;

// More chains than this are refused: each holds n^2 sums, and the work is shared out per chain.
constexpr double kMostChains = 4096;

// A whole number in least..most, or the default when the optional slot is absent or empty.
int32_t wholeArg(int nrhs, const mxArray* prhs[], int slot, const char* what, double least,
                 double most, int32_t fallback) {
  const mxArray* a = dagk::argOrNull(nrhs, prhs, slot);
  if (a == nullptr || (slot > IN_ITERATIONS && mxIsEmpty(a))) return fallback;
  const double v = dagk::firstValue(a, what);
  if (!(v >= least && v <= most) || v != std::floor(v))
    dagk::failf("value", "%s must be a whole number from %s to %s, not %s", what,
                dagk::numberText(least).c_str(), dagk::numberText(most).c_str(),
                dagk::numberText(v).c_str());
  return static_cast<int32_t>(v);
}

// The problem as the kernel takes it: per node its candidates and its families as masks over them.
struct Problem {
  std::vector<int32_t> candidateCount, candidates, familyCount;
  std::vector<uint32_t> familyMask;
  std::vector<double> familyWeight;
  dagk::McmcProblem view;
};

void readProblem(const mxArray* candArg, const mxArray* childArg, const mxArray* parentsArg,
                 const mxArray* weightArg, Problem* out) {
  dagk::requireDenseNumeric(candArg, "candidates");
  if (mxGetNumberOfDimensions(candArg) != 2 || mxGetM(candArg) != mxGetN(candArg) ||
      mxGetM(candArg) == 0)
    dagk::fail("size", "candidates must be an n x n matrix, n >= 1: candidates(j, i) true when j may be "
               "a parent of i");
  const int32_t n = dagk::rows32(candArg, "candidates");
  const size_t nn = static_cast<size_t>(n);
  out->candidateCount.assign(nn, 0);
  for (size_t i = 0; i < nn; ++i)
    for (size_t j = 0; j < nn; ++j) {
      const double v = dagk::valueAt(candArg, j + nn * i);
      if (std::isnan(v)) dagk::failf("value", "candidates(%zu,%zu) is NaN", j + 1, i + 1);
      if (v == 0) continue;
      if (i == j) dagk::failf("value", "candidates(%zu,%zu) is set: a node cannot be its own parent", j + 1, i + 1);
      if (++out->candidateCount[i] > dagk::kMaxCandidateBits)
        dagk::failf("toolarge", "node %zu has more than %d candidate parents", i + 1, dagk::kMaxCandidateBits);
      out->candidates.push_back(static_cast<int32_t>(j));
    }

  dagk::requireDenseNumeric(childArg, "child");
  dagk::requireDenseNumeric(parentsArg, "parents");
  dagk::requireDenseNumeric(weightArg, "weights");
  const size_t m = static_cast<size_t>(dagk::numel32(childArg, "child"));
  dagk::requireMemory(dagk::bytesOf(m, kBytesPerFamily), "reading the family list");
  // A vector of m elements is one parent per family, whichever way it lies.
  const bool vector = mxGetNumberOfDimensions(parentsArg) == 2 && mxGetNumberOfElements(parentsArg) == m &&
                      (mxGetM(parentsArg) == 1 || mxGetN(parentsArg) == 1);
  const size_t width = mxIsEmpty(parentsArg) ? 0 : vector ? 1 : mxGetN(parentsArg);
  if ((width > 0 && !vector && mxGetM(parentsArg) != m) || mxGetNumberOfElements(weightArg) != m)
    dagk::failf("size", "child, the rows of parents and weights must count the families alike; they "
                "have %zu, %zu and %zu",
                m, width > 0 && !vector ? mxGetM(parentsArg) : m, mxGetNumberOfElements(weightArg));
  std::vector<size_t> byChild(m);
  std::vector<int32_t> childOf(m);
  out->familyCount.assign(nn, 0);
  for (size_t f = 0; f < m; ++f) {
    const double c = dagk::valueAt(childArg, f);
    if (!(c >= 1 && c <= n) || c != std::floor(c))
      dagk::failf("value", "child(%zu) is %s; node numbers run from 1 to %d", f + 1,
                  dagk::numberText(c).c_str(), n);
    const double w = dagk::valueAt(weightArg, f);
    if (std::isnan(w) || w == HUGE_VAL)
      dagk::failf("value", "weights(%zu) is %s; a family's log weight must be finite or -Inf", f + 1,
                  dagk::numberText(w).c_str());
    childOf[f] = static_cast<int32_t>(c) - 1;
    ++out->familyCount[childOf[f]];
  }
  // Families grouped by child, each node's in list order.
  std::vector<size_t> start(nn + 1, 0);
  for (size_t i = 0; i < nn; ++i) start[i + 1] = start[i] + out->familyCount[i];
  {
    std::vector<size_t> at(start.begin(), start.end() - 1);
    for (size_t f = 0; f < m; ++f) byChild[at[childOf[f]]++] = f;
  }
  out->familyMask.assign(m, 0);
  out->familyWeight.assign(m, 0);
  std::vector<int32_t> slot(nn, -1);
  size_t candAt = 0;
  for (size_t i = 0; i < nn; ++i) {
    const int32_t K = out->candidateCount[i];
    for (int32_t k = 0; k < K; ++k) slot[out->candidates[candAt + k]] = k;
    std::vector<size_t> seen(K > 20 ? 0 : size_t{1} << K, 0);  // family number + 1 at each mask
    std::vector<std::pair<uint32_t, size_t>> masks;
    for (size_t r = start[i]; r < start[i + 1]; ++r) {
      const size_t f = byChild[r];
      uint32_t mask = 0;
      for (size_t col = 0; col < width; ++col) {
        const double v = dagk::valueAt(parentsArg, f + m * col);
        if (v == 0) continue;
        if (!(v >= 1 && v <= n) || v != std::floor(v))
          dagk::failf("value", "parents(%zu,%zu) is %s; a parent is a node number 1..%d, or 0 for none",
                      f + 1, col + 1, dagk::numberText(v).c_str(), n);
        const int32_t j = static_cast<int32_t>(v) - 1;
        if (slot[j] < 0)
          dagk::failf("candidate", "parents(%zu,%zu) is node %d, which is not a candidate parent of node %zu",
                      f + 1, col + 1, j + 1, i + 1);
        const uint32_t bit = uint32_t{1} << slot[j];
        if (mask & bit) dagk::failf("value", "parents(%zu,:) lists node %d twice", f + 1, j + 1);
        mask |= bit;
      }
      out->familyMask[r] = mask;
      out->familyWeight[r] = dagk::valueAt(weightArg, f);
      if (!seen.empty()) {
        if (seen[mask] != 0)
          dagk::failf("duplicate", "families %zu and %zu are the same: node %zu with the same parent set",
                      seen[mask], f + 1, i + 1);
        seen[mask] = f + 1;
      } else {
        masks.emplace_back(mask, f);
      }
    }
    std::sort(masks.begin(), masks.end());
    for (size_t k = 1; k < masks.size(); ++k)
      if (masks[k].first == masks[k - 1].first)
        dagk::failf("duplicate", "families %zu and %zu are the same: node %zu with the same parent set",
                    std::min(masks[k].second, masks[k - 1].second) + 1,
                    std::max(masks[k].second, masks[k - 1].second) + 1, i + 1);
    for (int32_t k = 0; k < K; ++k) slot[out->candidates[candAt + k]] = -1;
    candAt += static_cast<size_t>(K);
  }
  out->view.nNodes = n;
  out->view.candidateCount = out->candidateCount.data();
  out->view.candidates = out->candidates.data();
  out->view.familyCount = out->familyCount.data();
  out->view.familyMask = out->familyMask.data();
  out->view.familyWeight = out->familyWeight.data();
}

// The seed's 64 bits as the random streams take them: whole seeds map to themselves.
uint64_t seedBits(double seed) {
  if (seed == std::floor(seed) && std::fabs(seed) < 9007199254740992.0)
    return static_cast<uint64_t>(static_cast<int64_t>(seed));
  uint64_t bits;
  std::memcpy(&bits, &seed, sizeof bits);
  return bits;
}
}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  dagk::checkInputs(nrhs, prhs, IN_ITERATIONS + 1, IN_VERBOSE + 1, kUsage);
  dagk::checkOutputs(nlhs, OUT_RESTARTED + 1, "at most ten outputs");
  Problem problem;
  readProblem(prhs[IN_CANDIDATES], prhs[IN_CHILD], prhs[IN_PARENTS], prhs[IN_WEIGHTS], &problem);
  const int32_t n = problem.view.nNodes;
  dagk::McmcSettings s;
  s.chains = wholeArg(nrhs, prhs, IN_CHAINS, "chains", 1, kMostChains, 4);
  s.iterations = wholeArg(nrhs, prhs, IN_ITERATIONS, "iterations", 1, 2147483647.0, 1);
  s.burnIn = wholeArg(nrhs, prhs, IN_BURNIN, "burnIn", 0, s.iterations - 1, 0);
  s.thin = wholeArg(nrhs, prhs, IN_THIN, "thin", 1, 2147483647.0, 1);
  const mxArray* seedArg = dagk::argOrNull(nrhs, prhs, IN_SEED);
  if (seedArg != nullptr && !mxIsEmpty(seedArg)) {
    const double seed = dagk::firstValue(seedArg, "seed");
    if (!std::isfinite(seed)) dagk::failf("value", "seed must be a finite number, not %s", dagk::numberText(seed).c_str());
    s.seed = seedBits(seed);
  }
  const int32_t L = dagk::samplesPerChain(s);
  if (L < 1)
    dagk::failf("value", "%d iterations after a burn-in of %d, thinned by %d, leave no sample", s.iterations,
                s.burnIn, s.thin);
  const double mostSamples = static_cast<double>(L) * s.chains;
  s.samples = wholeArg(nrhs, prhs, IN_SAMPLES, "samples", 0, std::min(mostSamples, 2147483647.0), 0);
  const bool verbose = dagk::optionalFlag(nrhs, prhs, IN_VERBOSE, "verbose");
  const uint64_t n2 = static_cast<uint64_t>(n) * n;
  // Beside the kernel's own: per family its copies read here and its place in weight order; the
  // results.
  const uint64_t familyBytes = dagk::bytesOf(problem.familyMask.size(), kBytesPerFamily);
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
}
