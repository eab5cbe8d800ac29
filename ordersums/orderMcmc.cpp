// orderMcmc(candidates, child, parents, weights, chains, iterations, burnIn, thin, seed, samples,
// verbose, spread): edge posteriors sampled over node orders, each node's parent sets within its
// candidates but for at most one parent from outside them; with spread, the chains shared out
// over the processes of an MPI job, which meet between the phases and bring every chain's parts
// together, so that each returns the one-process result.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "host/mexhost.h"
#include "host/memory.h"
#include "host/mexinterrupt.h"
#include "mpi/args.h"
#include "mpi/process.h"
#include "ordersums/args.h"
#include "ordersums/ordersampler.h"
#include "scores/shards.h"

namespace {
enum {
  IN_CANDIDATES, IN_CHILD, IN_PARENTS, IN_WEIGHTS, IN_CHAINS, IN_ITERATIONS,
  IN_BURNIN, IN_THIN, IN_SEED, IN_SAMPLES, IN_VERBOSE, IN_SPREAD
};
enum {
  OUT_POST, OUT_CHAINPOST, OUT_INDICATORS, OUT_RHAT, OUT_ACCEPTANCE, OUT_ORDERS, OUT_SCORES,
  OUT_DAGS, OUT_TIMES, OUT_RESTARTED, OUT_SCORESTATS
};
const char* const kUsage =
    "usage: [post, chainPost, indicators, rhat, acceptance, orders, scores, dags, times, "
    "restarted, scoreStats] = "
    "orderMcmc(candidates, child, parents, weights, chains, iterations, burnIn, thin, seed, "
    "samples, verbose, spread)";

// More chains than this are refused: each holds n^2 sums, and the work is shared out per chain.
constexpr double kMostChains = 4096;

// What crosses between the processes starts with a word that says which step sent it, so that
// processes at different steps (one that ran its kernel again after a signal) fail alike.
enum : int64_t { kLeaderStep = 1, kPartsStep = 2 };

// The chains process `rank` of `count` runs: a block of consecutive ones, from chain
// ceil(chains rank / count) on, the blocks' sizes within one of each other; where there are more
// processes than chains, the last processes run none (so rank 0, which prints the progress line,
// runs one).
int32_t firstChainOf(int32_t chains, int rank, int count) {
  return static_cast<int32_t>((static_cast<int64_t>(chains) * rank + count - 1) / count);
}
dagk::ChainRange chainsOf(int32_t chains, int rank, int count) {
  dagk::ChainRange r;
  r.first = firstChainOf(chains, rank, count);
  r.count = firstChainOf(chains, rank + 1, count) - r.first;
  return r;
}

// Every process's bytes, gathered; throws mpi::Failure on all alike where one sent another step's.
std::vector<std::vector<char>> gatherStep(int64_t step, const std::vector<char>& mine) {
  std::vector<char> sent(sizeof step + mine.size());
  std::memcpy(sent.data(), &step, sizeof step);
  if (!mine.empty()) std::memcpy(sent.data() + sizeof step, mine.data(), mine.size());
  std::vector<char> all;
  std::vector<uint64_t> sizes;
  dagk::mpi::gather(sent.data(), sent.size(), &all, &sizes);
  std::vector<std::vector<char>> parts;
  size_t at = 0;
  bool same = true;
  for (uint64_t size : sizes) {
    int64_t theirs = 0;
    if (size >= sizeof theirs) std::memcpy(&theirs, all.data() + at, sizeof theirs);
    same = same && size >= sizeof theirs && theirs == step;
    parts.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(at + std::min<uint64_t>(size, sizeof step)),
                       all.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size;
  }
  if (!same)
    throw dagk::mpi::Failure("the processes of the job reached different steps of order MCMC: "
                             "every process must make the same calls");
  return parts;
}

// The leader over the chains of every process: each one's, taken in rank order by the kernel's
// rule.
void exchangeLeader(int32_t n, dagk::McmcLeader* leader) {
  std::vector<char> mine(sizeof(int32_t) + sizeof(double) + sizeof(int32_t) * static_cast<size_t>(n), 0);
  std::memcpy(mine.data(), &leader->chain, sizeof(int32_t));
  std::memcpy(mine.data() + sizeof(int32_t), &leader->best, sizeof(double));
  if (leader->chain >= 0)
    std::memcpy(mine.data() + sizeof(int32_t) + sizeof(double), leader->order.data(),
                sizeof(int32_t) * static_cast<size_t>(n));
  dagk::McmcLeader all;
  for (const std::vector<char>& part : gatherStep(kLeaderStep, mine)) {
    if (part.size() != mine.size())
      throw dagk::mpi::Failure("the processes of the job sampled orders of different sizes");
    dagk::McmcLeader theirs;
    std::memcpy(&theirs.chain, part.data(), sizeof(int32_t));
    std::memcpy(&theirs.best, part.data() + sizeof(int32_t), sizeof(double));
    theirs.order.resize(static_cast<size_t>(n));
    std::memcpy(theirs.order.data(), part.data() + sizeof(int32_t) + sizeof(double),
                sizeof(int32_t) * static_cast<size_t>(n));
    dagk::keepLeader(&all, theirs);
  }
  *leader = all;
}
}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  dagk::checkInputs(nrhs, prhs, IN_ITERATIONS + 1, IN_SPREAD + 1, kUsage);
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
  bool verbose = dagk::optionalFlag(nrhs, prhs, IN_VERBOSE, "verbose");
  const bool spread = dagk::optionalFlag(nrhs, prhs, IN_SPREAD, "spread");
  // Spread over the processes: every one must make the same call (the problem's fingerprint and
  // the settings agree), runs its block of the chains and prints no progress line but rank 0.
  int rank = 0, count = 1;
  if (spread) {
    dagk::mpiargs::guarded([&] {
      rank = dagk::mpi::rank();
      count = dagk::mpi::count();
    });
  }
  if (count > 1) {
    dagk::shards::Fingerprint print;
    const dagk::McmcArgs& a = problem;
    print.add(a.candidateCount.data(), a.candidateCount.size() * sizeof(int32_t));
    print.add(a.candidates.data(), a.candidates.size() * sizeof(int32_t));
    print.add(a.familyCount.data(), a.familyCount.size() * sizeof(int32_t));
    print.add(a.familyMask.data(), a.familyMask.size() * sizeof(uint32_t));
    print.add(a.familyWeight.data(), a.familyWeight.size() * sizeof(double));
    print.add(a.extraCount.data(), a.extraCount.size() * sizeof(int32_t));
    print.add(a.extras.data(), a.extras.size() * sizeof(int32_t));
    print.add(a.familyExtra.data(), a.familyExtra.size() * sizeof(int32_t));
    const std::vector<int64_t> words = {n, s.chains, s.iterations, s.burnIn, s.thin,
                                        static_cast<int64_t>(s.seed), s.samples,
                                        static_cast<int64_t>(print.h)};
    dagk::mpiargs::guarded([&] { dagk::mpi::agree(words.data(), words.size(), "problem or settings"); });
    const dagk::ChainRange mine = chainsOf(s.chains, rank, count);
    s.firstChain = mine.first;
    s.ownChains = mine.count;
    verbose = verbose && rank == 0;
  }
  const uint64_t n2 = static_cast<uint64_t>(n) * n;
  // Beside the kernel's own: per family its copies read here and its place in weight order; the
  // results.
  const uint64_t familyBytes = dagk::bytesOf(problem.familyMask.size(), dagk::kMcmcBytesPerFamily);
  const uint64_t resultBytes = dagk::addBytes(dagk::bytesOf(n2, s.samples), dagk::bytesOf(16 * n2, s.chains));
  // Spread over processes, every chain's parts cross twice more: packed, and gathered.
  const uint64_t bytes = dagk::addBytes(
      dagk::addBytes(dagk::orderMcmcBytes(problem.view, s), familyBytes),
      dagk::addBytes(resultBytes, count > 1 ? dagk::addBytes(resultBytes, resultBytes) : 0));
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
  std::string refusal, mpiFailure;
  bool noMemory = false, otherFailed = false;
  const dagk::McmcExchange exchange = [n](dagk::McmcLeader* leader) { exchangeLeader(n, leader); };
  try {
    dagk::runInterruptible([&] {
      try {
        dagk::orderMcmc(problem.view, s, &out, verbose ? progress : dagk::McmcProgress(), 3.0,
                        count > 1 ? exchange : dagk::McmcExchange());
      } catch (const dagk::McmcError& e) {
        refusal = e.what();
      }
    });
    // Every chain's parts from the process that ran it, then posterior and rhat by the one
    // run's code.
    if (count > 1 && refusal.empty()) {
      const dagk::ChainRange mine = chainsOf(s.chains, rank, count);
      const std::vector<std::vector<char>> parts =
          gatherStep(kPartsStep, dagk::packChains(n, s, mine, out));
      for (int r = 0; r < count; ++r)
        if (r != rank)
          dagk::unpackChains(n, s, chainsOf(s.chains, r, count), parts[r].data(), parts[r].size(), &out);
      dagk::combineChains(s, n, &out);
    }
  } catch (const std::bad_alloc&) {
    noMemory = true;
  } catch (const dagk::mpi::ProcessFailed& e) {
    mpiFailure = e.what();
    otherFailed = true;
  } catch (const dagk::mpi::Failure& e) {
    mpiFailure = e.what();
  } catch (const std::invalid_argument& e) {
    mpiFailure = e.what();
  }
  if (noMemory) dagk::failMemory(bytes, work);
  if (otherFailed) dagk::fail("process_failed", mpiFailure.c_str());
  if (!mpiFailure.empty()) dagk::fail("mpi", mpiFailure.c_str());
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
