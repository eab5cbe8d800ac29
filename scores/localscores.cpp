// Family scores counted from the data's columns: a dense table of cells when the family's
// configurations are few, otherwise the records' configurations sorted and read off in runs.
#include "scores/localscores.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <vector>

#include "host/threads.h"
#include "host/interrupt.h"
#include "scores/kernelshare.h"

namespace dagk {

namespace {

using scores::kKeyRoom;
using scores::kRecordsPerProbe;
using scores::logGamma;

// Tables the dense path fills in turn (see scoreFamily).
constexpr size_t kWays = 4;

// One thread's working memory, kept across the families of its chunk.
struct Scratch {
  std::vector<int32_t> cells;   // dense path: each record's cell
  std::vector<int32_t> counts;  // dense path: the table; sparse path: one configuration's counts
  std::vector<uint64_t> keys;   // sparse path
  std::vector<uint64_t> sorted;
};

// From this weight on, log Γ(x + n) - log Γ(x) is taken from Stirling's series rather than as
// the difference of two log-gammas: the difference of two numbers near x log x keeps about
// 13 digits at 4096 and loses one more every tenfold, and overflows past 1e305. At 4096 the
// series' first term left out, 1/(1680 x^7), is below 1e-28. Weights below it (every ess/q and
// ess/(q r) of BDeu below 4096, K2's weights of arities below 4096) keep the plain difference
// and its bits.
constexpr double kLargeWeight = 4096.0;

// Stirling's correction: log Γ(y) - [(y - 1/2) log y - y + log(2 pi) / 2], for y >= kLargeWeight.
double stirlingCorrection(double y) {
  const double r = 1.0 / y, r2 = r * r;
  return r * (1.0 / 12 - r2 * (1.0 / 360 - r2 * (1.0 / 1260)));
}

// A Dirichlet weight x > 0 of a configuration or of a cell, and log x. x is ess/q or ess/(q r)
// as a double, which underflows (to 0 or a subnormal) for a tiny ess or a huge q; log x is
// formed in log space (log ess - log q - log r), so it stays exact where x does not.
struct Weight {
  enum Mode { kTiny, kPlain, kLarge };
  double x, logX, lgX;
  Mode mode;

  Weight(double value, double logValue) : x(value), logX(logValue), lgX(0.0) {
    mode = !(x >= DBL_MIN) ? kTiny : x >= kLargeWeight ? kLarge : kPlain;
    if (mode == kPlain) lgX = logGamma(x);
  }

  // log Γ(x + n) - log Γ(x), less n log x when the weight is large (the caller adds the n log x
  // terms of a configuration together, where they cancel), for a count n >= 1.
  double rising(double n) const {
    switch (mode) {
      case kPlain:
        return logGamma(x + n) - lgX;
      case kTiny:
        // Γ(x + n) / Γ(x) = x Γ(x + n) / Γ(x + 1), and x + 1 rounds to 1 here.
        return logX + (logGamma(x + n) - logGamma(x + 1.0));
      case kLarge:
      default:
        // Stirling's form of log Γ(x + n) - log Γ(x) - n log x: log1p keeps the n/x that
        // log(x + n) would round away.
        return (x + n - 0.5) * std::log1p(n / x) - n +
               (stirlingCorrection(x + n) - stirlingCorrection(x));
    }
  }
};

// The part of the score that one parent configuration adds, from its counts of the child's values
// in increasing value order (zeros are skipped: they add exactly nothing).
struct ConfigTerm {
  ScoreKind kind;
  Weight aj, ajk;  // Dirichlet weights of a configuration and of a cell (BDeu, K2)
  double logR;     // log of the child's arity

  // Counts of any integer type give the same bits: each is converted to a double where it meets
  // one, as the 32-bit counts of one process are.
  template <class Count>
  double operator()(const Count* n, size_t len) const {
    int64_t nj = 0;
    for (size_t v = 0; v < len; ++v) nj += n[v];
    if (kind == ScoreKind::BIC) {
      double t = 0.0;
      const double dj = static_cast<double>(nj);
      for (size_t v = 0; v < len; ++v)
        if (n[v] > 0) t += n[v] * std::log(n[v] / dj);
      return t;
    }
    if (nj == 0) return 0.0;
    const double dj = static_cast<double>(nj);
    double t = -aj.rising(dj);
    // The n log x parts the large weights left out: -nj log aj for the configuration and
    // sum n log ajk = nj (log aj - log r) for its cells, which leave -nj log r when both are large.
    if (aj.mode == Weight::kLarge) t += ajk.mode == Weight::kLarge ? -dj * logR : -dj * aj.logX;
    for (size_t v = 0; v < len; ++v)
      if (n[v] > 0) t += ajk.rising(n[v]);
    return t;
  }
};

// The 0-based ranks of keys[0..n) among their distinct values, in place; returns how many
// distinct values there are. Ranks keep the keys' order, so the configurations are still summed
// in the order of the row encoding.
uint64_t rankKeys(std::vector<uint64_t>& keys, std::vector<uint64_t>& sorted, size_t n) {
  sorted.assign(keys.begin(), keys.begin() + n);
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  for (size_t i = 0; i < n; ++i)
    keys[i] = static_cast<uint64_t>(std::lower_bound(sorted.begin(), sorted.end(), keys[i]) - sorted.begin());
  return sorted.size();
}

// The weights of one family's configurations and cells; q is set to the number of its parent
// configurations (exact in a double while below 2^53).
ConfigTerm familyTerm(const int32_t* arities, int32_t child, const int32_t* par, int32_t kk,
                      ScoreKind kind, double ess, double* qOut) {
  const int32_t r = arities[child];
  double q = 1.0, logQ = 0.0;
  for (int32_t p = 0; p < kk; ++p) {
    q *= arities[par[p]];
    logQ += std::log(static_cast<double>(arities[par[p]]));
  }
  const double logR = std::log(static_cast<double>(r));
  double aj = 0.0, logAj = 0.0, ajk = 1.0, logAjk = 0.0;
  if (kind == ScoreKind::BDeu) {
    aj = ess / q;
    logAj = std::log(ess) - logQ;
    ajk = aj / r;
    logAjk = logAj - logR;
  } else if (kind == ScoreKind::K2) {
    aj = r;
    logAj = logR;
  }
  *qOut = q;
  return ConfigTerm{kind, Weight(aj, logAj), Weight(ajk, logAjk), logR};
}

// BIC's penalty, subtracted from the log-likelihood of a family of q configurations of a child
// of arity r over nRec records.
double bicPenalty(double nRec, double q, int32_t r) {
  return nRec > 0 ? 0.5 * std::log(nRec) * q * static_cast<double>(r - 1) : 0.0;
}

// Score of one family; `par` holds its kk parents in increasing order. Returns 0 early (the value
// is then discarded) when a stop was asked for.
double scoreFamily(const CodedData& d, int32_t child, const int32_t* par, int32_t kk,
                   ScoreKind kind, double ess, Scratch& s, WorkerStop& stop) {
  const size_t nRec = static_cast<size_t>(d.nRecords);
  const int32_t r = d.arities[child];
  const int32_t* childCodes = d.columns[child];
  double q = 1.0;
  const ConfigTerm term = familyTerm(d.arities, child, par, kk, kind, ess, &q);

  double total = 0.0;
  // q * r as an exact integer when it is small enough for a dense table (q is a product of whole
  // numbers, exact in a double while below 2^53).
  const double cellsWanted = q * static_cast<double>(r);
  if (cellsWanted <= static_cast<double>(denseCellLimit(d.nRecords))) {
    const size_t nCells = static_cast<size_t>(cellsWanted);
    s.cells.assign(childCodes, childCodes + nRec);
    int32_t stride = r;
    for (int32_t p = 0; p < kk; ++p) {
      const int32_t* col = d.columns[par[p]];
      for (size_t i = 0; i < nRec; ++i) s.cells[i] += col[i] * stride;
      stride *= d.arities[par[p]];
    }
    // Four tables filled in turn: consecutive records that fall in the same cell do not wait
    // on each other's increment. Counts are integers, so the sum of the four is exact.
    s.counts.assign(kWays * nCells, 0);
    int32_t* c0 = s.counts.data();
    int32_t* c1 = c0 + nCells;
    int32_t* c2 = c1 + nCells;
    int32_t* c3 = c2 + nCells;
    const int32_t* cell = s.cells.data();
    for (size_t from = 0; from < nRec; from += kRecordsPerProbe) {
      if (stop.stopAsked()) return 0.0;
      const size_t to = std::min(nRec, from + kRecordsPerProbe);
      size_t i = from;
      for (; i + kWays <= to; i += kWays) {
        ++c0[cell[i]];
        ++c1[cell[i + 1]];
        ++c2[cell[i + 2]];
        ++c3[cell[i + 3]];
      }
      for (; i < to; ++i) ++c0[cell[i]];
    }
    for (size_t c = 0; c < nCells; ++c) c0[c] += c1[c] + c2[c] + c3[c];
    for (size_t c = 0; c < nCells; c += static_cast<size_t>(r)) total += term(&s.counts[c], static_cast<size_t>(r));
  } else {
    // Configurations as mixed-radix keys. Keys that would outgrow the room are replaced by their
    // ranks first; ranks keep the order and stay below the record count (< 2^31), so a rank
    // times an arity (< 2^31) always fits.
    const uint64_t range = scores::configurationKeys(
        d, par, kk, s.keys, [&] { return stop.stopAsked(); },
        [&](uint64_t) { return rankKeys(s.keys, s.sorted, nRec); });
    if (range == 0) return 0.0;
    const uint64_t ru = static_cast<uint64_t>(r);
    if (range > kKeyRoom / ru) rankKeys(s.keys, s.sorted, nRec);
    for (size_t i = 0; i < nRec; ++i) s.keys[i] = s.keys[i] * ru + static_cast<uint64_t>(childCodes[i]);
    if (stop.stopAsked()) return 0.0;
    std::sort(s.keys.begin(), s.keys.end());
    // One configuration's counts are gathered in value order, nonzero ones only.
    size_t i = 0;
    while (i < nRec) {
      const uint64_t config = s.keys[i] / ru;
      s.counts.clear();
      while (i < nRec && s.keys[i] / ru == config) {
        const uint64_t key = s.keys[i];
        int32_t run = 0;
        while (i < nRec && s.keys[i] == key) {
          ++run;
          ++i;
        }
        s.counts.push_back(run);
      }
      total += term(s.counts.data(), s.counts.size());
    }
  }
  if (kind == ScoreKind::BIC) total -= bicPenalty(static_cast<double>(nRec), q, r);
  return total;
}

}  // namespace

int64_t denseCellLimit(int32_t nRecords) {
  // Tables this small cost nothing to clear; tables above the cap (4 x 16 MiB a thread) are never
  // worth it, since a family then has far more cells than records.
  constexpr int64_t kSmallTable = int64_t{1} << 12;
  constexpr int64_t kLargestTable = int64_t{1} << 22;
  return std::min(kLargestTable, std::max<int64_t>(kSmallTable, nRecords));
}

size_t familyScratchBytes(int32_t nRecords, int32_t k) {
  const size_t n = static_cast<size_t>(std::max(nRecords, 0));
  return n * (sizeof(int32_t) + 2 * sizeof(uint64_t)) +
         kWays * static_cast<size_t>(denseCellLimit(nRecords)) * sizeof(int32_t) +
         static_cast<size_t>(std::max(k, 0)) * sizeof(int32_t);
}

void familyScores(const CodedData& data, const int32_t* child, const int32_t* parents, int32_t m,
                  int32_t k, ScoreKind kind, double ess, double* out, int threads) {
  if (m <= 0) return;
  WorkerStop stop;
  parallelFor(static_cast<size_t>(m), scores::chunkOf(data.nRecords, k + 1), [&](size_t lo, size_t hi) {
    Scratch s;
    std::vector<int32_t> par(static_cast<size_t>(std::max(k, 0)));
    for (size_t f = lo; f < hi; ++f) {
      if (stop.stopAsked()) return;
      const int32_t kk = scores::sortedRow(parents, static_cast<size_t>(m), k, f, par.data());
      out[f] = scoreFamily(data, child[f], par.data(), kk, kind, ess, s, stop);
    }
  }, threads, &stop);
}

int64_t familyCells(const int32_t* arities, int32_t child, const int32_t* par, int32_t kk) {
  double cells = arities[child];
  for (int32_t p = 0; p < kk; ++p) cells *= arities[par[p]];
  return cells > static_cast<double>(INT64_MAX / 2) ? -1 : static_cast<int64_t>(cells);
}

void familyTables(const CodedData& data, const int32_t* child, const int32_t* parents, int32_t m,
                  int32_t k, const int64_t* offsets, int64_t* tables, int threads) {
  if (m <= 0) return;
  const size_t nRec = static_cast<size_t>(data.nRecords);
  WorkerStop stop;
  parallelFor(static_cast<size_t>(m), scores::chunkOf(data.nRecords, k + 1), [&](size_t lo, size_t hi) {
    // The child, then its parents.
    std::vector<int32_t> vars(static_cast<size_t>(std::max(k, 0)) + 1);
    std::vector<uint64_t> cells;
    for (size_t f = lo; f < hi; ++f) {
      if (stop.stopAsked()) return;
      const int32_t kk = scores::sortedRow(parents, static_cast<size_t>(m), k, f, vars.data() + 1);
      // The cell of the dense path: the child's code, then each parent's in increasing node
      // order, the child fastest. The caller sized every table (familyCells), so the keys never
      // need compacting.
      vars[0] = child[f];
      scores::configurationKeys(data, vars.data(), kk + 1, cells, [] { return false; },
                                [](uint64_t range) { return range; });
      int64_t* table = tables + offsets[f];
      std::fill(table, tables + offsets[f + 1], int64_t{0});
      for (size_t i = 0; i < nRec; ++i) ++table[cells[i]];
    }
  }, threads, &stop);
}

void tableScores(const int32_t* arities, const int32_t* child, const int32_t* parents, int32_t m,
                 int32_t k, const int64_t* offsets, const int64_t* tables, int64_t nRecords,
                 ScoreKind kind, double ess, double* out, int threads) {
  if (m <= 0) return;
  WorkerStop stop;
  parallelFor(static_cast<size_t>(m), 1, [&](size_t lo, size_t hi) {
    std::vector<int32_t> par(static_cast<size_t>(std::max(k, 0)));
    for (size_t f = lo; f < hi; ++f) {
      if (stop.stopAsked()) return;
      const int32_t kk = scores::sortedRow(parents, static_cast<size_t>(m), k, f, par.data());
      double q = 1.0;
      const ConfigTerm term = familyTerm(arities, child[f], par.data(), kk, kind, ess, &q);
      const int32_t r = arities[child[f]];
      // Configurations in the order of the row encoding, as both paths of one process sum them;
      // a configuration no record has adds exactly nothing there.
      double total = 0.0;
      for (int64_t c = offsets[f]; c < offsets[f + 1]; c += r) total += term(tables + c, static_cast<size_t>(r));
      if (kind == ScoreKind::BIC) total -= bicPenalty(static_cast<double>(nRecords), q, r);
      out[f] = total;
    }
  }, threads, &stop);
}

}  // namespace dagk
