// Conditional-independence tests counted from the data's columns: a dense table of cells when the
// test's configurations are few or few of them occur, otherwise the records sorted and read in runs.
#include "scores/citest.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <vector>

#include "host/interrupt.h"
#include "scores/kernelshare.h"
#include "host/threads.h"

namespace dagk {

namespace {

using scores::kRecordsPerProbe;
using scores::logGamma;
using scores::stopAsked;

// Numbered strata may fill a dense table of this many cells (16 MiB a thread) even
// beyond the dense limit: numbering them costs one pass, sorting the records several.
constexpr double kStrataCells = double{1 << 22};

// Tests of one set that share its coded configurations: enough to pay for coding them, few
// enough that the tests of one set still spread over the threads.
constexpr size_t kTestsPerPiece = 32;

// Fibonacci hashing (Knuth): the top bits of key times 2^64 / golden ratio spread the slots.
constexpr uint64_t kHashMultiplier = 0x9E3779B97F4A7C15ull;

// The series and the continued fraction stop once a term changes the sum by less than this
// relative amount: the last bit of a double.
constexpr double kGammaEps = DBL_EPSILON;
// Lentz's method replaces a zero denominator by this tiny number.
constexpr double kGammaTiny = DBL_MIN / DBL_EPSILON;

// Terms the series or the fraction may take: both converge within a few times sqrt(a) terms of
// where their terms start to shrink, so this bound is never met by a convergent sum.
int64_t gammaTermLimit(double a) { return 1000 + static_cast<int64_t>(50.0 * std::sqrt(a)); }

struct Scratch {
  std::vector<int32_t> cells;   // dense path: each record's cell
  std::vector<int32_t> counts;  // dense path: the table
  std::vector<double> xMargin, yMargin;
  struct Rec {
    uint64_t s;
    int32_t y, x;
    bool operator<(const Rec& o) const {
      if (s != o.s) return s < o.s;
      if (y != o.y) return y < o.y;
      return x < o.x;
    }
  };
  std::vector<Rec> recs;        // sparse path
  std::vector<uint64_t> keys;    // configurations of the set, then their numbers
  std::vector<uint64_t> slotKey;  // numberKeys' hash table
  std::vector<int32_t> slotId;
  std::vector<std::pair<int32_t, double>> xs;  // sparse path: one configuration's x margins
};

// Replaces s.keys[0..n), each below `range`, by numbers 0, 1, ... in the order the distinct
// values first occur, and returns how many there are. A hash table finds them (at most
// min(n, range), so it is sized by that): one pass over the records, no sort. The numbering
// depends only on which records share a key, not on how the key was built, so it is the same
// whatever the order of the set's variables.
uint64_t numberKeys(Scratch& s, size_t n, uint64_t range) {
  const uint64_t most = std::min<uint64_t>(n, range);
  int bits = 4;
  while ((uint64_t{1} << bits) < 2 * most) ++bits;
  const size_t size = size_t{1} << bits;
  const size_t mask = size - 1;
  s.slotKey.resize(size);
  s.slotId.assign(size, -1);
  int32_t next = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint64_t k = s.keys[i];
    size_t h = static_cast<size_t>((k * kHashMultiplier) >> (64 - bits));
    while (s.slotId[h] >= 0 && s.slotKey[h] != k) h = (h + 1) & mask;
    if (s.slotId[h] < 0) {
      s.slotKey[h] = k;
      s.slotId[h] = next++;
    }
    s.keys[i] = static_cast<uint64_t>(s.slotId[h]);
  }
  return static_cast<uint64_t>(next);
}

// One cell's share of the statistic: G^2's n log(n n_s / (n_xs n_ys)), twice, or X^2's
// (n - e)^2 / e. Both the dense and the sparse path call it on the nonzero cells in the same
// order, so G^2 is the same bits whichever path counted it.
double gTerm(double n, double ns, double nx, double ny) { return 2.0 * n * std::log(n * ns / (nx * ny)); }
double xTerm(double n, double ns, double nx, double ny) {
  const double e = nx * ny / ns;
  const double d = n - e;
  return d * d / e;
}

struct Result {
  double stat = 0.0, df = 0.0;
};

// Adds the statistic and the degrees of freedom of nStrata tables of rx x ry counts (x fastest),
// one after the other, to r.
// Counts of any integer type give the same bits: each is read as a double.
template <class Count>
void addStrata(const Count* counts, size_t nStrata, int32_t rx, int32_t ry, CiStatistic kind, Scratch& s,
               Result& r) {
  s.xMargin.resize(static_cast<size_t>(rx));
  s.yMargin.resize(static_cast<size_t>(ry));
  const size_t block = static_cast<size_t>(rx) * static_cast<size_t>(ry);
  for (size_t z = 0; z < nStrata; ++z) {
    const Count* t = counts + z * block;
    std::fill(s.xMargin.begin(), s.xMargin.end(), 0.0);
    std::fill(s.yMargin.begin(), s.yMargin.end(), 0.0);
    double ns = 0.0;
    for (int32_t b = 0; b < ry; ++b)
      for (int32_t a = 0; a < rx; ++a) {
        const double n = t[a + static_cast<size_t>(rx) * b];
        s.xMargin[a] += n;
        s.yMargin[b] += n;
        ns += n;
      }
    if (ns == 0.0) continue;
    int32_t xSeen = 0, ySeen = 0;
    for (double v : s.xMargin) xSeen += v > 0.0;
    for (double v : s.yMargin) ySeen += v > 0.0;
    r.df += static_cast<double>(xSeen - 1) * (ySeen - 1);
    for (int32_t b = 0; b < ry; ++b) {
      const double ny = s.yMargin[b];
      if (ny == 0.0) continue;
      for (int32_t a = 0; a < rx; ++a) {
        const double nx = s.xMargin[a];
        if (nx == 0.0) continue;
        const double n = t[a + static_cast<size_t>(rx) * b];
        if (kind == CiStatistic::G2) {
          if (n > 0.0) r.stat += gTerm(n, ns, nx, ny);
        } else {
          r.stat += xTerm(n, ns, nx, ny);
        }
      }
    }
  }
}

// Counts records into s.counts by cell (each record's cell in s.cells); false when a stop was
// asked for.
bool countCells(size_t nRec, size_t nCells, Scratch& s, std::atomic<bool>& stop) {
  s.counts.assign(nCells, 0);
  for (size_t from = 0; from < nRec; from += kRecordsPerProbe) {
    if (stopAsked(stop)) return false;
    const size_t to = std::min(nRec, from + kRecordsPerProbe);
    for (size_t i = from; i < to; ++i) ++s.counts[static_cast<size_t>(s.cells[i])];
  }
  return true;
}

// The configurations of one conditioning set, coded once for all the tests that share the set:
// per record its configuration in the row encoding (when the set's table is small) or its
// configuration's number in the order of first occurrence, each made when a test first needs it.
struct SetCodes {
  const int32_t* set = nullptr;
  int32_t kk = 0;
  double q = 1.0;  // the number of configurations of the set
  bool haveRow = false, haveNumber = false;
  std::vector<int32_t> row;
  uint64_t nStrata = 0;  // configurations that occur, numbered in s.keys
};

// Starts the codes of a set of kk variables (increasing order) for the tests that follow.
void beginSet(const CodedData& d, const int32_t* set, int32_t kk, SetCodes& c) {
  c.set = set;
  c.kk = kk;
  c.q = 1.0;
  for (int32_t p = 0; p < kk; ++p) c.q *= d.arities[set[p]];
  c.haveRow = c.haveNumber = false;
}

// Each record's configuration in the row encoding (first variable fastest); only for q within
// the dense limit, so that it fits a 32-bit integer.
void needRow(const CodedData& d, SetCodes& c) {
  if (c.haveRow) return;
  const size_t nRec = static_cast<size_t>(d.nRecords);
  c.row.assign(nRec, 0);
  int32_t stride = 1;
  for (int32_t p = 0; p < c.kk; ++p) {
    const int32_t* col = d.columns[c.set[p]];
    for (size_t i = 0; i < nRec; ++i) c.row[i] += col[i] * stride;
    stride *= d.arities[c.set[p]];
  }
  c.haveRow = true;
}

// Each record's configuration numbered in the order of first occurrence, in s.keys: mixed-radix
// keys first, numbered on the way when they would outgrow the room (numbers stay below the
// record count). False when a stop was asked for.
bool needNumber(const CodedData& d, SetCodes& c, Scratch& s, std::atomic<bool>& stop) {
  if (c.haveNumber) return true;
  const size_t nRec = static_cast<size_t>(d.nRecords);
  const uint64_t range = scores::configurationKeys(
      d, c.set, c.kk, s.keys, [&] { return stopAsked(stop); },
      [&](uint64_t below) { return numberKeys(s, nRec, below); });
  if (range == 0 || stopAsked(stop)) return false;
  c.nStrata = numberKeys(s, nRec, range);
  c.haveNumber = true;
  return true;
}

// One test of x and y given the set of `c`. Returns early (the value is then discarded) when a
// stop was asked for.
Result runTest(const CodedData& d, int32_t xv, int32_t yv, CiStatistic kind, SetCodes& c, Scratch& s,
               std::atomic<bool>& stop) {
  const size_t nRec = static_cast<size_t>(d.nRecords);
  const int32_t rx = d.arities[xv], ry = d.arities[yv];
  const int32_t* xc = d.columns[xv];
  const int32_t* yc = d.columns[yv];
  Result r;
  const double rxy = static_cast<double>(rx) * ry;
  const double cellLimit = static_cast<double>(denseCellLimit(d.nRecords));
  // x and y's cells per configuration; exact on the two table paths, which need rxy within
  // their limits (the sorted path does not use it).
  const size_t block = static_cast<size_t>(std::min(rxy, std::max(cellLimit, kStrataCells)));
  if (c.q * rxy <= cellLimit) {
    needRow(d, c);
    s.cells.resize(nRec);
    const int32_t b = static_cast<int32_t>(block);
    for (size_t i = 0; i < nRec; ++i) s.cells[i] = xc[i] + rx * yc[i] + b * c.row[i];
    if (!countCells(nRec, static_cast<size_t>(c.q * rxy), s, stop)) return r;
    addStrata(s.counts.data(), static_cast<size_t>(c.q), rx, ry, kind, s, r);
    r.stat = std::max(0.0, r.stat);
    return r;
  }
  if (!needNumber(d, c, s, stop)) return r;
  if (static_cast<double>(c.nStrata) * rxy <= std::max(cellLimit, kStrataCells)) {
    s.cells.resize(nRec);
    for (size_t i = 0; i < nRec; ++i)
      s.cells[i] = static_cast<int32_t>(xc[i] + rx * yc[i] + block * s.keys[i]);
    if (!countCells(nRec, static_cast<size_t>(c.nStrata) * block, s, stop)) return r;
    addStrata(s.counts.data(), static_cast<size_t>(c.nStrata), rx, ry, kind, s, r);
    r.stat = std::max(0.0, r.stat);
    return r;
  }
  {
    // x and y have so many values that their table per configuration would be mostly empty:
    // the records are sorted by configuration, y and x, and the cells read off in runs.
    s.recs.resize(nRec);
    for (size_t i = 0; i < nRec; ++i) s.recs[i] = Scratch::Rec{s.keys[i], yc[i], xc[i]};
    if (stopAsked(stop)) return r;
    std::sort(s.recs.begin(), s.recs.end());
    size_t i = 0;
    while (i < nRec) {
      // One configuration: records [i, end), sorted by y, then x.
      size_t end = i;
      while (end < nRec && s.recs[end].s == s.recs[i].s) ++end;
      const double ns = static_cast<double>(end - i);
      s.xs.clear();
      for (size_t j = i; j < end; ++j) s.xs.emplace_back(s.recs[j].x, 1.0);
      std::sort(s.xs.begin(), s.xs.end());
      size_t u = 0;  // distinct x values with their margins, in place
      for (size_t j = 0; j < s.xs.size(); ++j) {
        if (u > 0 && s.xs[u - 1].first == s.xs[j].first) {
          s.xs[u - 1].second += 1.0;
        } else {
          s.xs[u++] = s.xs[j];
        }
      }
      s.xs.resize(u);
      int32_t ySeen = 0;
      double observedE = 0.0;
      size_t j = i;
      while (j < end) {
        const int32_t yval = s.recs[j].y;
        size_t yEnd = j;
        while (yEnd < end && s.recs[yEnd].y == yval) ++yEnd;
        const double ny = static_cast<double>(yEnd - j);
        ++ySeen;
        size_t c = j;
        while (c < yEnd) {
          const int32_t xval = s.recs[c].x;
          size_t cEnd = c;
          while (cEnd < yEnd && s.recs[cEnd].x == xval) ++cEnd;
          const double n = static_cast<double>(cEnd - c);
          const double nx = std::lower_bound(s.xs.begin(), s.xs.end(), std::make_pair(xval, 0.0))->second;
          if (kind == CiStatistic::G2) {
            r.stat += gTerm(n, ns, nx, ny);
          } else {
            r.stat += xTerm(n, ns, nx, ny);
            observedE += nx * ny / ns;
          }
          c = cEnd;
        }
        j = yEnd;
      }
      // An empty cell of seen margins adds its whole expectation e; together those are what the
      // seen cells' expectations leave of n_s.
      if (kind == CiStatistic::X2) r.stat += std::max(0.0, ns - observedE);
      r.df += static_cast<double>(static_cast<int64_t>(u) - 1) * (ySeen - 1);
      i = end;
    }
  }
  // Rounding can leave a statistic of identical distributions a hair below zero.
  r.stat = std::max(0.0, r.stat);
  return r;
}

}  // namespace

double upperGammaRegularized(double a, double x) {
  if (std::isnan(a) || std::isnan(x) || !(a > 0.0)) return NAN;
  if (x <= 0.0) return 1.0;
  if (std::isinf(x)) return 0.0;
  const double logPrefix = a * std::log(x) - x - logGamma(a);
  const int64_t limit = gammaTermLimit(a);
  if (x < a + 1.0) {
    // P(a, x) = x^a e^-x / Gamma(a) * sum_n x^n / (a (a + 1) ... (a + n)); here P < 1 - Q is
    // not small, so Q = 1 - P keeps its precision.
    double ap = a, term = 1.0 / a, sum = term;
    for (int64_t n = 1; n < limit; ++n) {
      ap += 1.0;
      term *= x / ap;
      sum += term;
      if (std::fabs(term) < std::fabs(sum) * kGammaEps) break;
    }
    return std::max(0.0, 1.0 - sum * std::exp(logPrefix));
  }
  // Q(a, x) = x^a e^-x / Gamma(a) * 1 / (x + 1 - a - 1 (1 - a) / (x + 3 - a - ...)), by Lentz.
  double b = x + 1.0 - a;
  double c = 1.0 / kGammaTiny;
  double dd = 1.0 / b;
  double h = dd;
  for (int64_t i = 1; i < limit; ++i) {
    const double an = -static_cast<double>(i) * (static_cast<double>(i) - a);
    b += 2.0;
    dd = an * dd + b;
    if (std::fabs(dd) < kGammaTiny) dd = kGammaTiny;
    c = b + an / c;
    if (std::fabs(c) < kGammaTiny) c = kGammaTiny;
    dd = 1.0 / dd;
    const double del = dd * c;
    h *= del;
    if (std::fabs(del - 1.0) < kGammaEps) break;
  }
  return std::min(1.0, std::exp(logPrefix) * h);
}

double chiSquareUpper(double stat, double df) {
  if (std::isnan(stat) || std::isnan(df)) return NAN;
  if (!(df > 0.0) || stat <= 0.0) return 1.0;
  return upperGammaRegularized(0.5 * df, 0.5 * stat);
}

size_t ciScratchBytes(int32_t nRecords, int32_t k) {
  const size_t n = static_cast<size_t>(std::max(nRecords, 0));
  // Cells and keys per record; the hash table of up to 4n slots (the next power of two above
  // 2n); the largest table of counts; the sorted path's records and x margins.
  const size_t perRecord = sizeof(int32_t) + sizeof(uint64_t) + sizeof(Scratch::Rec) + sizeof(std::pair<int32_t, double>);
  const size_t table = static_cast<size_t>(std::max<double>(static_cast<double>(denseCellLimit(nRecords)), kStrataCells));
  return n * perRecord + 4 * (n + 8) * (sizeof(uint64_t) + sizeof(int32_t)) + table * sizeof(int32_t) +
         static_cast<size_t>(std::max(k, 0)) * sizeof(int32_t);
}

size_t ciBatchBytes(int32_t m, int32_t k) {
  return static_cast<size_t>(std::max(m, 0)) * (static_cast<size_t>(std::max(k, 0)) + 2) * sizeof(int32_t);
}

void ciTests(const CodedData& data, const int32_t* x, const int32_t* y, const int32_t* given,
             int32_t m, int32_t k, CiStatistic kind, double* p, double* stat, double* df, int threads) {
  if (m <= 0) return;
  std::atomic<bool> stop{false};
  // Each test's set in increasing order, and the tests in the order of their sets, so that the
  // tests of one set code its configurations once. A test's result depends on its own triple
  // alone, so neither the order nor the sharing changes a bit of it.
  const size_t mm = static_cast<size_t>(m);
  const size_t kw = static_cast<size_t>(std::max(k, 0));
  std::vector<int32_t> sets(mm * kw, -1), sizes(mm), order(mm);
  for (size_t t = 0; t < mm; ++t) sizes[t] = scores::sortedRow(given, mm, k, t, sets.data() + t * kw);
  for (size_t t = 0; t < mm; ++t) order[t] = static_cast<int32_t>(t);
  auto setOf = [&](int32_t t) { return sets.data() + static_cast<size_t>(t) * kw; };
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    return std::lexicographical_compare(setOf(a), setOf(a) + kw, setOf(b), setOf(b) + kw);
  });
  // Pieces of at most kTestsPerPiece tests of one set: the threads share them out.
  std::vector<size_t> starts;
  for (size_t i = 0; i < mm; ++i)
    if (i == 0 || i - starts.back() >= kTestsPerPiece ||
        !std::equal(setOf(order[i]), setOf(order[i]) + kw, setOf(order[i - 1])))
      starts.push_back(i);
  starts.push_back(mm);
  const size_t nPieces = starts.size() - 1;
  parallelFor(nPieces, scores::chunkOf(data.nRecords, (k + 3) * static_cast<int32_t>(kTestsPerPiece)),
              [&](size_t lo, size_t hi) {
    Scratch s;
    SetCodes codes;
    for (size_t piece = lo; piece < hi; ++piece) {
      const int32_t first = order[starts[piece]];
      beginSet(data, setOf(first), sizes[static_cast<size_t>(first)], codes);
      for (size_t i = starts[piece]; i < starts[piece + 1]; ++i) {
        if (stopAsked(stop)) return;
        const size_t t = static_cast<size_t>(order[i]);
        // The pair in increasing order too: x given y tests the same as y given x, bit for bit.
        const Result r = runTest(data, std::min(x[t], y[t]), std::max(x[t], y[t]), kind, codes, s, stop);
        stat[t] = r.stat;
        df[t] = r.df;
        p[t] = chiSquareUpper(r.stat, r.df);
      }
    }
  }, threads);
  if (stop.load()) throw Interrupted{};
}

int64_t ciCells(const int32_t* arities, int32_t x, int32_t y, const int32_t* set, int32_t kk) {
  double cells = static_cast<double>(arities[x]) * arities[y];
  for (int32_t p = 0; p < kk; ++p) cells *= arities[set[p]];
  return cells > static_cast<double>(INT64_MAX / 2) ? -1 : static_cast<int64_t>(cells);
}

void ciTables(const CodedData& data, const int32_t* x, const int32_t* y, const int32_t* given,
              int32_t m, int32_t k, const int64_t* offsets, int64_t* tables, int threads) {
  if (m <= 0) return;
  const size_t nRec = static_cast<size_t>(data.nRecords);
  std::atomic<bool> stop{false};
  parallelFor(static_cast<size_t>(m), scores::chunkOf(data.nRecords, k + 3), [&](size_t lo, size_t hi) {
    // The pair, then the conditioning set.
    std::vector<int32_t> vars(static_cast<size_t>(std::max(k, 0)) + 2);
    std::vector<uint64_t> cells;
    for (size_t t = lo; t < hi; ++t) {
      if (stopAsked(stop)) return;
      const int32_t kk = scores::sortedRow(given, static_cast<size_t>(m), k, t, vars.data() + 2);
      // The cells of runTest's dense path: the pair in increasing order, x fastest, then the
      // set's configuration in the row encoding. The caller sized every table (ciCells), so the
      // keys never need compacting.
      vars[0] = std::min(x[t], y[t]);
      vars[1] = std::max(x[t], y[t]);
      scores::configurationKeys(data, vars.data(), kk + 2, cells, [] { return false; },
                                [](uint64_t range) { return range; });
      int64_t* table = tables + offsets[t];
      std::fill(table, tables + offsets[t + 1], int64_t{0});
      for (size_t i = 0; i < nRec; ++i) ++table[cells[i]];
    }
  }, threads);
  if (stop.load()) throw Interrupted{};
}

void tableTests(const int32_t* arities, const int32_t* x, const int32_t* y, int32_t m,
                const int64_t* offsets, const int64_t* tables, CiStatistic kind,
                double* p, double* stat, double* df, int threads) {
  if (m <= 0) return;
  std::atomic<bool> stop{false};
  parallelFor(static_cast<size_t>(m), 1, [&](size_t lo, size_t hi) {
    Scratch s;
    for (size_t t = lo; t < hi; ++t) {
      if (stopAsked(stop)) return;
      const int32_t a = std::min(x[t], y[t]), b = std::max(x[t], y[t]);
      const int32_t rx = arities[a], ry = arities[b];
      const size_t block = static_cast<size_t>(rx) * static_cast<size_t>(ry);
      Result r;
      addStrata(tables + offsets[t], static_cast<size_t>(offsets[t + 1] - offsets[t]) / block, rx, ry,
                kind, s, r);
      r.stat = std::max(0.0, r.stat);
      stat[t] = r.stat;
      df[t] = r.df;
      p[t] = chiSquareUpper(r.stat, r.df);
    }
  }, threads);
  if (stop.load()) throw Interrupted{};
}

}  // namespace dagk
