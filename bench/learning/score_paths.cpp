// score_paths: times two ways of scoring the same families of one data set, single-threaded: a
// count tree built once and one contingency table queried per family (then the BDeu sums over the
// table), against the family-score kernel counting straight from the columns. Also times the
// kernel on all threads. Usage: score_paths [nRecords] (default 10000).
// The tree is built only up to kMostTreeVariables: at 37 variables of arity 2-4 and 10,000
// records its build ran out of memory (the process was killed), while the column route needs
// the data's codes and a few vectors of the record count.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "counttree/build.h"
#include "counttree/query.h"
#include "host/threads.h"
#include "scores/localscores.h"

namespace {

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void* takeBlock(size_t bytes) { return std::malloc(bytes); }
void giveBlock(void* p) { std::free(p); }

// Records where each variable copies an earlier one's value (folded into its own range) most of
// the time, so that the data has structure, as real records have.
std::vector<int32_t> makeData(int32_t nRecords, const std::vector<int32_t>& arity, unsigned seed) {
  const int32_t n = static_cast<int32_t>(arity.size());
  std::mt19937 rng(seed);
  std::vector<int32_t> codes(static_cast<size_t>(nRecords) * n);
  std::vector<int32_t> source(n, -1);
  for (int32_t j = 1; j < n; ++j) source[j] = static_cast<int32_t>(rng() % j);
  std::uniform_real_distribution<double> u(0, 1);
  for (int32_t i = 0; i < nRecords; ++i)
    for (int32_t j = 0; j < n; ++j) {
      int32_t v = static_cast<int32_t>(rng() % arity[j]);
      if (source[j] >= 0 && u(rng) < 0.7) v = codes[i + static_cast<size_t>(source[j]) * nRecords] % arity[j];
      codes[i + static_cast<size_t>(j) * nRecords] = v;
    }
  return codes;
}

// BDeu of a family from its table over the sorted family `vars` (first variable fastest), the
// child at position c.
double bdeuFromTable(const std::vector<double>& t, const std::vector<int32_t>& ar, size_t c, double ess) {
  size_t strideC = 1;
  for (size_t d = 0; d < c; ++d) strideC *= static_cast<size_t>(ar[d]);
  const size_t r = static_cast<size_t>(ar[c]);
  const size_t q = t.size() / r;
  const double aj = ess / static_cast<double>(q), ajk = aj / static_cast<double>(r);
  std::vector<double> nj(q, 0.0);
  double s = 0.0;
  const double lgAjk = std::lgamma(ajk);
  for (size_t x = 0; x < t.size(); ++x) {
    if (t[x] == 0) continue;
    nj[(x % strideC) + (x / (strideC * r)) * strideC] += t[x];
    s += std::lgamma(ajk + t[x]) - lgAjk;
  }
  const double lgAj = std::lgamma(aj);
  for (double v : nj)
    if (v > 0) s += lgAj - std::lgamma(aj + v);
  return s;
}

constexpr int32_t kMostTreeVariables = 27;

struct Size {
  int32_t n;
  int32_t maxArity;
};

}  // namespace

int main(int argc, char** argv) {
  const int32_t nRecords = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int32_t nFamilies = 2000;
  const int allThreads = dagk::threadCount(0);
  std::printf("%d records, %d random families of 0-3 parents; times in ms; %d threads for the last column\n",
              nRecords, nFamilies, allThreads);
  std::printf("%5s %6s | %10s %10s %10s | %12s %12s | %s\n", "vars", "arity", "tree build", "tree query",
              "tree total", "columns 1 th", "columns all", "tree time / column time (1 thread)");
  for (Size sz : {Size{8, 2}, Size{11, 3}, Size{20, 3}, Size{27, 4}, Size{37, 4}, Size{100, 2}, Size{200, 2}}) {
    std::mt19937 rng(1);
    std::vector<int32_t> arity(sz.n);
    for (auto& a : arity) a = 2 + static_cast<int32_t>(rng() % (sz.maxArity - 1));
    const std::vector<int32_t> codes = makeData(nRecords, arity, 2);
    std::vector<int32_t> child(nFamilies), parents(static_cast<size_t>(nFamilies) * 3, -1);
    for (int32_t f = 0; f < nFamilies; ++f) {
      std::vector<int32_t> nodes(sz.n);
      for (int32_t j = 0; j < sz.n; ++j) nodes[j] = j;
      std::shuffle(nodes.begin(), nodes.end(), rng);
      child[f] = nodes[0];
      const int32_t k = static_cast<int32_t>(rng() % 4);
      for (int32_t p = 0; p < k; ++p) parents[f + static_cast<size_t>(p) * nFamilies] = nodes[1 + p];
    }

    // The column route.
    std::vector<const int32_t*> cols(sz.n);
    for (int32_t j = 0; j < sz.n; ++j) cols[j] = codes.data() + static_cast<size_t>(j) * nRecords;
    const dagk::CodedData coded{cols.data(), nRecords, sz.n, arity.data()};
    std::vector<double> byColumns(nFamilies);
    double t0 = now();
    dagk::familyScores(coded, child.data(), parents.data(), nFamilies, 3, dagk::ScoreKind::BDeu, 1.0, byColumns.data(), 1);
    const double columns1 = now() - t0;
    t0 = now();
    dagk::familyScores(coded, child.data(), parents.data(), nFamilies, 3, dagk::ScoreKind::BDeu, 1.0, byColumns.data(),
                       allThreads);
    const double columnsAll = now() - t0;

    if (sz.n > kMostTreeVariables) {
      std::printf("%5d %6d | %32s | %12.1f %12.1f |\n", sz.n, sz.maxArity, "(tree not built)", 1e3 * columns1,
                  1e3 * columnsAll);
      continue;
    }
    // The tree route: one tree, one table per family.
    std::vector<double> values(codes.begin(), codes.end());
    for (double& v : values) v += 1.0;
    dagk::NodePools pools{{takeBlock, giveBlock}};
    t0 = now();
    const dagk::ADNode* root = dagk::buildCountTree(pools, 0, {values.data(), nRecords, sz.n, arity.data()});
    const double build = now() - t0;
    if (root == nullptr) {
      std::printf("%5d %6d | tree did not fit\n", sz.n, sz.maxArity);
      dagk::cleanup(pools);
      continue;
    }
    double maxDiff = 0.0;
    t0 = now();
    for (int32_t f = 0; f < nFamilies; ++f) {
      std::vector<int32_t> vars{child[f]};
      for (int32_t p = 0; p < 3; ++p)
        if (parents[f + static_cast<size_t>(p) * nFamilies] >= 0) vars.push_back(parents[f + static_cast<size_t>(p) * nFamilies]);
      std::sort(vars.begin(), vars.end());
      std::vector<int32_t> ar;
      size_t cells = 1, c = 0;
      for (size_t d = 0; d < vars.size(); ++d) {
        ar.push_back(arity[vars[d]]);
        cells *= static_cast<size_t>(arity[vars[d]]);
        if (vars[d] == child[f]) c = d;
      }
      std::vector<double> table(cells, 0.0);
      dagk::queryCounts(root, vars.data(), ar.data(), static_cast<int32_t>(vars.size()), table.data());
      const double s = bdeuFromTable(table, ar, c, 1.0);
      maxDiff = std::max(maxDiff, std::fabs(s - byColumns[f]) / std::max(1.0, std::fabs(s)));
    }
    const double query = now() - t0;
    dagk::cleanup(pools);
    std::printf("%5d %6d | %10.1f %10.1f %10.1f | %12.1f %12.1f | total %.2f, queries alone %.2f (scores agree to %.0e)\n",
                sz.n, sz.maxArity, 1e3 * build, 1e3 * query, 1e3 * (build + query), 1e3 * columns1,
                1e3 * columnsAll, (build + query) / columns1, query / columns1, maxDiff);
    std::fflush(stdout);
  }
  return 0;
}
