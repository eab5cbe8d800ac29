// orderSearch(nNodes, child, parents, scores, timeLimit, verbose): the highest-scoring DAG whose
// every node takes one of its listed families, by best-first search over the order graph.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>

#include "host/memory.h"
#include "host/mexhost.h"
#include "host/mexinterrupt.h"
#include "ordersums/args.h"
#include "ordersums/ordergraph.h"

namespace {
// The first four inputs are required. The rest may be left out, and an empty timeLimit or
// startOrder counts as not given.
enum { IN_NODES, IN_CHILD, IN_PARENTS, IN_SCORES, IN_TIME_LIMIT, IN_VERBOSE, IN_START };
enum { OUT_CHOSEN, OUT_SCORE, OUT_BOUND, OUT_STATS };
const char* const kUsage =
    "usage: [chosen, score, bound, stats] = orderSearch(nNodes, child, parents, scores, timeLimit, verbose, startOrder)";
const char* const kWork = "searching the order graph";
// The search's first state tables: a call that cannot hold them is refused at once.
constexpr uint64_t kLeastStates = uint64_t{1} << 16;
// The most nodes of a pattern-database group: 2^26 bounds (512 MB) a group, where half the
// search's memory holds them with its nodes' tables; smaller groups where it does not.
constexpr int32_t kGroupSize = 26;

// Owns the arrays that `list` points into. A copy's `list` would still point at the source's
// vectors, and resizing a vector after readFamilies would leave it dangling, so the struct is
// filled once and then only read.
struct Families {
  std::vector<int32_t> child, parents;
  std::vector<double> score;
  dagk::SearchFamilies list;
};

// Reads and checks the family list: node numbers, parent numbers (a row per family, 0 for
// none), scores; refuses a family listed twice (the same child and parent set).
void readFamilies(const mxArray* prhs[], Families* out) {
  const double nValue = dagk::firstValue(prhs[IN_NODES], "nNodes");
  // The range test is negated so that NaN fails it; the floor test then turns away fractions.
  if (!(nValue >= 0 && nValue <= dagk::kMaxSearchNodes) || nValue != std::floor(nValue))
    dagk::failf("value", "nNodes must be a whole number from 0 to %d, not %s", dagk::kMaxSearchNodes,
                dagk::numberText(nValue).c_str());
  const int32_t n = static_cast<int32_t>(nValue);
  dagk::requireDenseNumeric(prhs[IN_CHILD], "child");
  dagk::requireDenseNumeric(prhs[IN_PARENTS], "parents");
  dagk::requireDenseNumeric(prhs[IN_SCORES], "scores");
  const size_t m = mxGetNumberOfElements(prhs[IN_CHILD]);
  // Without families there is nothing to divide by, so the width is taken as 0.
  const size_t width = m == 0 ? 0 : mxGetNumberOfElements(prhs[IN_PARENTS]) / m;
  // The division above truncates, so the shape is checked as well. With 3 families and a 2 x 4
  // matrix, width comes out as 8 / 3 = 2, but the row count 2 is not 3 and the call is refused.
  if (mxGetNumberOfElements(prhs[IN_SCORES]) != m ||
      (m > 0 && (mxGetM(prhs[IN_PARENTS]) != m || mxGetNumberOfElements(prhs[IN_PARENTS]) != m * width)))
    dagk::failf("size", "child and scores must have one element per family and parents one row per "
                "family; they are %zu, %zu and %zu x %zu",
                m, mxGetNumberOfElements(prhs[IN_SCORES]), static_cast<size_t>(mxGetM(prhs[IN_PARENTS])),
                static_cast<size_t>(mxGetN(prhs[IN_PARENTS])));
  if (width > static_cast<size_t>(n) && m > 0)
    dagk::failf("size", "parents has %zu columns; a parent set holds at most %d nodes", width, n);
  char what[160];
  std::snprintf(what, sizeof what, "%s of %d nodes with %zu families", kWork, n, m);
  // Asked before the resizes below. Each family takes 4 bytes for its child, 8 for its score and 4
  // for each parent column, so with 3 columns that is 12 + 12 = 24 bytes.
  dagk::requireMemory(dagk::addBytes(dagk::orderSearchFixedBytes(n, m, kGroupSize),
                                     dagk::bytesOf(m, 12 + 4 * width)),
                      what);
  out->child.resize(m);
  out->parents.resize(m * width);
  out->score.resize(m);
  const dagk::ValueReader childValue(prhs[IN_CHILD]), parentValue(prhs[IN_PARENTS]),
      scoreValue(prhs[IN_SCORES]);
  // One bit per node, node q at bit q, so rows naming the same parents in a different column order
  // get equal masks. The type limits node numbers to 128.
  std::vector<unsigned __int128> masks(m);
  for (size_t k = 0; k < m; ++k) {
    dagk::pollInterrupt(k);
    const double c = childValue[k];
    if (!(c >= 1 && c <= n) || c != std::floor(c))
      dagk::failf("value", "child(%zu) is %s; node numbers run from 1 to %d", k + 1,
                  dagk::numberText(c).c_str(), n);
    out->child[k] = static_cast<int32_t>(c) - 1;
    unsigned __int128 mask = 0;
    for (size_t j = 0; j < width; ++j) {
      // The host matrix is stored by columns and out->parents by rows. With m = 3 and width = 3,
      // family k = 1 and column j = 2 are read from element 7 and written to element 5.
      const double p = parentValue[j * m + k];
      if (!(p >= 0 && p <= n) || p != std::floor(p))
        dagk::failf("value", "parents(%zu, %zu) is %s; a parent is a node number from 1 to %d, or 0 for none",
                    k + 1, j + 1, dagk::numberText(p).c_str(), n);
      // A 0 becomes -1, which can never equal a child, is skipped by the duplicate test and may
      // therefore fill any number of columns. The search ignores negative entries when it builds
      // its masks.
      const int32_t q = static_cast<int32_t>(p) - 1;
      if (q == out->child[k])
        dagk::failf("value", "parents(%zu, :) holds node %d, its own child", k + 1, q + 1);
      if (q >= 0) {
        if (mask >> q & 1)
          dagk::failf("value", "parents(%zu, :) names node %d twice", k + 1, q + 1);
        mask |= static_cast<unsigned __int128>(1) << q;
      }
      out->parents[k * width + j] = q;
    }
    masks[k] = mask;
    const double s = scoreValue[k];
    // -Inf is let through because keptParentSets drops such families: they are legal input but
    // never chosen.
    if (std::isnan(s) || s == HUGE_VAL)
      dagk::failf("value", "scores(%zu) is %s; a family's score must be finite or -Inf", k + 1,
                  dagk::numberText(s).c_str());
    out->score[k] = s;
  }
  // Two equal families: sorted by child and set, the pair the list meets first is named.
  std::vector<size_t> order(m);
  std::iota(order.begin(), order.end(), size_t{0});
  // Equal families end up side by side, and the final comparison by index puts the earlier one
  // first, so the message names them in list order.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (out->child[a] != out->child[b]) return out->child[a] < out->child[b];
    if (masks[a] != masks[b]) return masks[a] < masks[b];
    return a < b;
  });
  // Comparing neighbours is enough after the sort. With several duplicates, the one for the
  // lowest-numbered child is reported.
  for (size_t k = 1; k < m; ++k) {
    const size_t a = order[k - 1], b = order[k];
    if (out->child[a] == out->child[b] && masks[a] == masks[b])
      dagk::failf("duplicate", "families %zu and %zu are the same: node %d with the same parent set",
                  a + 1, b + 1, out->child[a] + 1);
  }
  // The pointers are taken last, once the vectors have their final size.
  out->list.nNodes = n;
  out->list.count = m;
  out->list.width = static_cast<int32_t>(width);
  out->list.child = out->child.data();
  out->list.parentNumbers = out->parents.data();
  out->list.score = out->score.data();
}

mxArray* rowOf(const std::vector<double>& v) {
  mxArray* a = mxCreateDoubleMatrix(1, v.size(), mxREAL);
  std::copy(v.begin(), v.end(), mxGetPr(a));
  return a;
}

// Each value set here becomes part of the returned struct, which owns it from then on. The strings
// given to mxSetField must match `names`, since a field that is not in the struct is not set.
mxArray* statsOf(const dagk::SearchResult& r) {
  const char* names[] = {"optimal", "stopped", "expanded", "generated", "states", "kept",
                         "kept_per_node", "components", "groups", "greedy_score", "root_bound", "table_bytes",
                         "database_bytes", "time"};
  const int count = sizeof names / sizeof names[0];
  mxArray* s = mxCreateStructMatrix(1, 1, count, names);
  const char* stopped = r.end == dagk::SearchEnd::kTimeLimit ? "time_limit"
                        : r.end == dagk::SearchEnd::kMemory  ? "memory"
                                                             : "";
  mxSetField(s, 0, "optimal", mxCreateLogicalScalar(r.end == dagk::SearchEnd::kOptimal));
  mxSetField(s, 0, "stopped", mxCreateString(stopped));
  mxSetField(s, 0, "expanded", mxCreateDoubleScalar(static_cast<double>(r.expanded)));
  mxSetField(s, 0, "generated", mxCreateDoubleScalar(static_cast<double>(r.generated)));
  mxSetField(s, 0, "states", mxCreateDoubleScalar(static_cast<double>(r.states)));
  mxSetField(s, 0, "kept", mxCreateDoubleScalar(static_cast<double>(r.kept)));
  mxSetField(s, 0, "kept_per_node", rowOf(std::vector<double>(r.keptPerNode.begin(), r.keptPerNode.end())));
  std::vector<double> components(r.components.begin(), r.components.end());
  // The search numbers components and groups from 0; the caller sees them from 1.
  for (double& c : components) c += 1;
  mxSetField(s, 0, "components", rowOf(components));
  std::vector<double> groups(r.groups.begin(), r.groups.end());
  for (double& g : groups) g += 1;
  mxSetField(s, 0, "groups", rowOf(groups));
  mxSetField(s, 0, "greedy_score", mxCreateDoubleScalar(r.greedyScore));
  mxSetField(s, 0, "root_bound", mxCreateDoubleScalar(r.rootBound));
  mxSetField(s, 0, "table_bytes", mxCreateDoubleScalar(r.tableBytes));
  mxSetField(s, 0, "database_bytes", mxCreateDoubleScalar(r.databaseBytes));
  // Seconds by stage: choosing the parent sets to keep, building the pattern databases, and the
  // search itself.
  mxSetField(s, 0, "time", rowOf({r.seconds[0], r.seconds[1], r.seconds[2]}));
  return s;
}
}  // namespace

// Arguments are checked and turned into SearchOptions first, then the search runs, and outputs are
// created only once it is known to have found a DAG.
void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  dagk::checkInputs(nrhs, prhs, IN_SCORES + 1, IN_START + 1, kUsage);
  dagk::checkOutputs(nlhs, OUT_STATS + 1, "at most four outputs: chosen, score, bound, stats");
  Families families;
  readFamilies(prhs, &families);
  double timeLimit = 0;
  if (const mxArray* t = dagk::argOrNull(nrhs, prhs, IN_TIME_LIMIT); t != nullptr && !mxIsEmpty(t)) {
    timeLimit = dagk::firstValue(t, "timeLimit");
    if (!(timeLimit > 0))
      dagk::failf("value", "timeLimit must be a positive number of seconds, or Inf or [] for none, not %s",
                  dagk::numberText(timeLimit).c_str());
    // The search applies a limit only when it is above 0, so 0 stands for none here too.
    if (std::isinf(timeLimit)) timeLimit = 0;
  }
  const bool verbose = dagk::optionalFlag(nrhs, prhs, IN_VERBOSE, "verbose");
  const int32_t n = families.list.nNodes;
  const size_t m = families.list.count;

  // What the state tables may take: what the system can give now, less the reserve and the
  // fixed tables; a call without room for the first tables is refused at once.
  const uint64_t fixed = dagk::orderSearchFixedBytes(n, m, kGroupSize);
  // Up to 64 nodes, a state counts 3 slots of 24 bytes plus 64 bytes of open list, 136 in all, so
  // 65536 states come to about 8.9 MB.
  const uint64_t least = dagk::bytesOf(kLeastStates, dagk::orderSearchStateBytes(n));
  char what[160];
  std::snprintf(what, sizeof what, "%s of %d nodes with %zu families", kWork, n, m);
  dagk::requireMemory(dagk::addBytes(fixed, least), what);
  const uint64_t available = dagk::availableMemory();
  dagk::SearchOptions options;
  options.timeLimit = timeLimit;
  options.groupSize = kGroupSize;
  // When the available amount is reported as 0, no budget is set and memoryBytes keeps its
  // default.
  if (available != 0) {
    const uint64_t taken = dagk::addBytes(fixed, dagk::kMemoryReserve);
    // Both amounts are unsigned, so the comparison must come before the subtraction or a shortage
    // would wrap to a huge budget. The budget never falls below `least`.
    options.memoryBytes = available > taken ? std::max(available - taken, least) : least;
  }
  if (verbose) options.progress = dagk::Progress(dagk::printProgress);
  if (const mxArray* a = dagk::argOrNull(nrhs, prhs, IN_START); a != nullptr && !mxIsEmpty(a)) {
    dagk::requireDenseNumeric(a, "startOrder");
    // Exactly n entries, each a node number and none repeated, leave no node out, so this check
    // and the `seen` test together prove a full order. orderSearch throws on anything less.
    if (mxGetNumberOfElements(a) != static_cast<size_t>(n))
      dagk::failf("size", "startOrder must list the %d nodes, not %zu numbers", n,
                  mxGetNumberOfElements(a));
    const dagk::ValueReader value(a);
    std::vector<bool> seen(static_cast<size_t>(n), false);
    for (int32_t k = 0; k < n; ++k) {
      // The value returned is 0-based: it indexes `seen` directly and gets 1 added back in the
      // message.
      const int32_t v = dagk::nodeNumber(value[k], n, false, "startOrder", k + 1, 0);
      if (seen[static_cast<size_t>(v)])
        dagk::failf("value", "startOrder lists node %d twice", v + 1);
      seen[static_cast<size_t>(v)] = true;
      options.startOrder.push_back(v);
    }
  }

  dagk::SearchResult result;
  dagk::runExactKernel([&] { result = dagk::orderSearch(families.list, options); },
                       dagk::addBytes(fixed, least), kWork, n, m);
  // The search reports this score both when a node has no kept family and when a component admits
  // no order.
  if (result.score == -HUGE_VAL)
    dagk::fail("nodag", "no DAG can be built from the families of finite score: some node has none that "
               "fits before it in any order");

  plhs[OUT_CHOSEN] = mxCreateDoubleMatrix(1, n, mxREAL);
  double* c = mxGetPr(plhs[OUT_CHOSEN]);
  // Entry i is the position of node i's family in the caller's list, moved from 0-based to
  // 1-based.
  for (int32_t i = 0; i < n; ++i) c[i] = result.chosen[static_cast<size_t>(i)] + 1.0;
  if (nlhs > OUT_SCORE) plhs[OUT_SCORE] = mxCreateDoubleScalar(result.score);
  // Equals the score when the search proved its DAG optimal; after an early stop it may lie above
  // it.
  if (nlhs > OUT_BOUND) plhs[OUT_BOUND] = mxCreateDoubleScalar(result.bound);
  if (nlhs > OUT_STATS) plhs[OUT_STATS] = statsOf(result);
}
