// Variable elimination for one assignment of evidence (see elimination.h).
#include "arrays/elimination.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "host/interrupt.h"

namespace dagk {
namespace {

// Entries of a product between two questions for Ctrl-C: each costs one multiplication per table
// of the product (tens of them), so that a question comes every millisecond or so.
constexpr int64_t kInterruptMask = (int64_t{1} << 16) - 1;

// A table of logs over variables in increasing order, the first fastest.
struct Factor {
  std::vector<int32_t> vars;
  std::vector<double> vals;
};

// The relevant node's family (parents and itself) in increasing order.
std::vector<int32_t> familyOf(const EliminationInput& in, int32_t i) {
  std::vector<int32_t> fam(in.parentList + in.parentStart[i], in.parentList + in.parentStart[i + 1]);
  fam.insert(std::lower_bound(fam.begin(), fam.end(), i), i);
  return fam;
}

std::vector<int32_t> freeScope(const EliminationInput& in, int32_t i) {
  std::vector<int32_t> scope;
  for (int32_t v : familyOf(in, i))
    if (in.evidence[v] < 0) scope.push_back(v);
  return scope;
}

// The log of node i's table with its observed variables fixed, over the free ones.
Factor slicedTable(const EliminationInput& in, int32_t i) {
  const int32_t* pa = in.parentList + in.parentStart[i];
  const int32_t np = in.parentStart[i + 1] - in.parentStart[i];
  // The table's own dimension order: the node, then its parents.
  std::vector<int32_t> dimVar(1, i);
  dimVar.insert(dimVar.end(), pa, pa + np);
  std::vector<int64_t> stride(dimVar.size());
  int64_t s = 1;
  int64_t base = 0;
  for (size_t d = 0; d < dimVar.size(); ++d) {
    stride[d] = s;
    if (in.evidence[dimVar[d]] >= 0) base += in.evidence[dimVar[d]] * s;
    s *= in.arity[dimVar[d]];
  }
  Factor f;
  f.vars = freeScope(in, i);
  const size_t k = f.vars.size();
  std::vector<int64_t> fstride(k);
  std::vector<int32_t> card(k);
  int64_t total = 1;
  for (size_t j = 0; j < k; ++j) {
    const size_t d = std::find(dimVar.begin(), dimVar.end(), f.vars[j]) - dimVar.begin();
    fstride[j] = stride[d];
    card[j] = in.arity[f.vars[j]];
    total *= card[j];
  }
  f.vals.resize(static_cast<size_t>(total));
  std::vector<int32_t> digit(k, 0);
  int64_t at = base;
  const double* t = in.tables[i];
  for (int64_t e = 0; e < total; ++e) {
    f.vals[static_cast<size_t>(e)] = std::log(t[at]);
    for (size_t j = 0; j < k; ++j) {
      if (++digit[j] < card[j]) {
        at += fstride[j];
        break;
      }
      digit[j] = 0;
      at -= fstride[j] * (card[j] - 1);
    }
  }
  return f;
}

// Visits every entry of the product of factors over the union of their variables, with variable
// `out` summed out (out < 0: nothing summed out): visit(to, lp, p) gets the result entry, the
// sum of the factors' logs there and, with lin (the factors' entries as linear values, each
// factor scaled by its own largest), their product (else 0).
template <typename Visit>
void productEntries(const EliminationInput& in, const std::vector<const Factor*>& fs,
                    const std::vector<const double*>& lin, const std::vector<int32_t>& vars,
                    int32_t out, Visit visit) {
  const size_t k = vars.size();
  std::vector<int32_t> card(k);
  int64_t total = 1;
  for (size_t j = 0; j < k; ++j) {
    card[j] = in.arity[vars[j]];
    total *= card[j];
  }
  // Per factor and per variable of the product: the factor's step when that variable moves.
  const size_t nf = fs.size();
  std::vector<int64_t> step(nf * k, 0);
  for (size_t a = 0; a < nf; ++a) {
    int64_t s = 1;
    for (int32_t v : fs[a]->vars) {
      const size_t j = std::lower_bound(vars.begin(), vars.end(), v) - vars.begin();
      step[a * k + j] = s;
      s *= in.arity[v];
    }
  }
  std::vector<int64_t> rstep(k, 0);
  int64_t s = 1;
  for (size_t j = 0; j < k; ++j) {
    if (vars[j] == out) continue;
    rstep[j] = s;
    s *= card[j];
  }
  std::vector<int64_t> at(nf, 0);
  std::vector<int32_t> digit(k, 0);
  int64_t to = 0;
  for (int64_t e = 0; e < total; ++e) {
    if ((e & kInterruptMask) == 0) interruptPoint();
    double lp = 0.0, p = lin.empty() ? 0.0 : 1.0;
    for (size_t a = 0; a < nf; ++a) lp += fs[a]->vals[static_cast<size_t>(at[a])];
    if (!lin.empty())
      for (size_t a = 0; a < nf; ++a) p *= lin[a][static_cast<size_t>(at[a])];
    visit(to, lp, p);
    for (size_t j = 0; j < k; ++j) {
      if (++digit[j] < card[j]) {
        for (size_t a = 0; a < nf; ++a) at[a] += step[a * k + j];
        to += rstep[j];
        break;
      }
      digit[j] = 0;
      for (size_t a = 0; a < nf; ++a) at[a] -= step[a * k + j] * (card[j] - 1);
      to -= rstep[j] * (card[j] - 1);
    }
  }
}

// A table of this many entries, each `fill`, made a block at a time: touching the pages of a
// table of hundreds of megabytes takes a good part of a second on a busy machine, and Ctrl-C is
// answered between blocks.
std::vector<double> filledTable(int64_t size, double fill) {
  std::vector<double> t;
  t.reserve(static_cast<size_t>(size));
  for (int64_t done = 0; done < size; done += kInterruptMask + 1) {
    interruptPoint();
    t.insert(t.end(), static_cast<size_t>(std::min<int64_t>(kInterruptMask + 1, size - done)), fill);
  }
  return t;
}

// The product of log factors over the union of their variables, with variable `out` summed out
// (out < 0: nothing summed out), in log space: a product of hundreds of small probabilities
// has no double, its log has. A sum is first made of linear values, each factor scaled by its
// largest entry, which costs a multiplication per term; only when a term that is not zero falls
// below kTiny (it may have lost digits or underflowed) is it made again from its largest term
// in log space, each term then costing an exponential.
Factor multiplyOut(const EliminationInput& in, const std::vector<const Factor*>& fs, int32_t out) {
  const double none = -std::numeric_limits<double>::infinity();
  // 2^-900: a product of terms at or above it keeps all its digits, and a sum of up to 2^31 of
  // them stays far from overflow (every scaled entry is at most 1).
  const double kTiny = std::ldexp(1.0, -900);
  std::vector<int32_t> vars;
  for (const Factor* f : fs) vars.insert(vars.end(), f->vars.begin(), f->vars.end());
  std::sort(vars.begin(), vars.end());
  vars.erase(std::unique(vars.begin(), vars.end()), vars.end());
  Factor r;
  int64_t size = 1;
  for (int32_t v : vars)
    if (v != out) r.vars.push_back(v), size *= in.arity[v];
  r.vals = filledTable(size, none);
  double* top = r.vals.data();
  const std::vector<const double*> logOnly;
  if (out < 0) {
    productEntries(in, fs, logOnly, vars, out, [top](int64_t to, double lp, double) { top[to] = lp; });
    return r;
  }
  std::vector<std::vector<double>> scaled(fs.size());
  std::vector<const double*> lin(fs.size());
  double shift = 0;
  for (size_t a = 0; a < fs.size(); ++a) {
    double m = none;
    for (double v : fs[a]->vals) m = std::max(m, v);
    if (m == none) return r;  // an all-zero factor: so is the product
    shift += m;
    scaled[a].resize(fs[a]->vals.size());
    for (size_t e = 0; e < scaled[a].size(); ++e) scaled[a][e] = std::exp(fs[a]->vals[e] - m);
    lin[a] = scaled[a].data();
  }
  std::vector<double> ratio = filledTable(size, 0.0);
  double* sum = ratio.data();
  bool tiny = false;
  productEntries(in, fs, lin, vars, out, [sum, &tiny, kTiny, none](int64_t to, double lp, double p) {
    sum[to] += p;
    if (p < kTiny && lp != none) tiny = true;
  });
  if (!tiny) {
    for (int64_t e = 0; e < size; ++e)
      if (sum[e] > 0) top[e] = shift + std::log(sum[e]);
    return r;
  }
  productEntries(in, fs, logOnly, vars, out, [top](int64_t to, double lp, double) {
    if (lp > top[to]) top[to] = lp;
  });
  std::fill(ratio.begin(), ratio.end(), 0.0);
  productEntries(in, fs, logOnly, vars, out, [top, sum, none](int64_t to, double lp, double) {
    if (top[to] != none) sum[to] += std::exp(lp - top[to]);
  });
  for (int64_t e = 0; e < size; ++e)
    if (top[e] != none) top[e] += std::log(sum[e]);
  return r;
}

// Shifts a log factor so that its entries' exponentials sum to 1 and returns the log of their
// sum before (-infinity for an all-zero factor).
double normalize(Factor& f) {
  const double none = -std::numeric_limits<double>::infinity();
  double top = none;
  for (double v : f.vals) top = std::max(top, v);
  if (top == none) return none;
  double z = 0;
  for (double v : f.vals) z += std::exp(v - top);
  const double logz = top + std::log(z);
  for (double& v : f.vals) v -= logz;
  return logz;
}

}  // namespace

EliminationPlan planElimination(const EliminationInput& in) {
  const int32_t n = in.n;
  EliminationPlan plan;
  plan.relevant.assign(n, 0);
  std::vector<int32_t> stack;
  for (int32_t v = 0; v < n; ++v)
    if (in.evidence[v] >= 0) stack.push_back(v);
  for (int32_t j = 0; j < in.nTarget; ++j) stack.push_back(in.target[j]);
  while (!stack.empty()) {
    const int32_t v = stack.back();
    stack.pop_back();
    if (plan.relevant[v]) continue;
    plan.relevant[v] = 1;
    for (int32_t p = in.parentStart[v]; p < in.parentStart[v + 1]; ++p)
      if (!plan.relevant[in.parentList[p]]) stack.push_back(in.parentList[p]);
  }
  // Interaction graph over the free relevant variables, as neighbour flags per node.
  std::vector<std::vector<int32_t>> nb(n);
  std::vector<char> isTarget(n, 0);
  for (int32_t j = 0; j < in.nTarget; ++j) isTarget[in.target[j]] = 1;
  double keep = 1;
  for (int32_t j = 0; j < in.nTarget; ++j) keep *= in.arity[in.target[j]];
  plan.largest = keep;
  for (int32_t i = 0; i < n; ++i) {
    if (!plan.relevant[i]) continue;
    const std::vector<int32_t> scope = freeScope(in, i);
    for (int32_t a : scope)
      for (int32_t b : scope)
        if (a != b) nb[a].push_back(b);
  }
  for (auto& list : nb) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
  }
  std::vector<char> left(n, 0);
  int32_t nLeft = 0;
  for (int32_t v = 0; v < n; ++v)
    if (plan.relevant[v] && in.evidence[v] < 0 && !isTarget[v]) left[v] = 1, ++nLeft;
  auto adjacent = [&](int32_t a, int32_t b) {
    return std::binary_search(nb[a].begin(), nb[a].end(), b);
  };
  std::vector<double> fill(n, 0), weight(n, 0);
  auto score = [&](int32_t u) {
    double f = 0, w = std::log(static_cast<double>(in.arity[u]));
    const auto& l = nb[u];
    for (size_t x = 0; x < l.size(); ++x) {
      w += std::log(static_cast<double>(in.arity[l[x]]));
      for (size_t y = x + 1; y < l.size(); ++y)
        if (!adjacent(l[x], l[y])) f += 1;
    }
    fill[u] = f;
    weight[u] = w;
  };
  for (int32_t v = 0; v < n; ++v)
    if (left[v]) score(v);
  std::vector<char> touched(n, 0);
  while (nLeft > 0) {
    int32_t best = -1;
    for (int32_t v = 0; v < n; ++v) {
      if (!left[v]) continue;
      if (best < 0 || fill[v] < fill[best] || (fill[v] == fill[best] && weight[v] < weight[best]))
        best = v;
    }
    const int32_t v = best;
    std::vector<int32_t> around = nb[v];
    double size = in.arity[v];
    for (int32_t u : around) size *= in.arity[u];
    plan.largest = std::max(plan.largest, size);
    plan.order.push_back(v);
    left[v] = 0;
    --nLeft;
    // v's neighbours become a clique and lose v.
    for (int32_t a : around) {
      auto& l = nb[a];
      l.erase(std::lower_bound(l.begin(), l.end(), v));
      for (int32_t b : around)
        if (b != a && !adjacent(a, b)) l.insert(std::lower_bound(l.begin(), l.end(), b), b);
    }
    nb[v].clear();
    // Only v's neighbours and nodes beside two of them can have a new fill count.
    std::vector<int32_t> again;
    for (int32_t a : around) {
      if (left[a] && !touched[a]) touched[a] = 1, again.push_back(a);
      for (int32_t b : nb[a])
        if (left[b] && !touched[b]) touched[b] = 1, again.push_back(b);
    }
    for (int32_t u : again) {
      touched[u] = 0;
      score(u);
    }
    interruptPoint();
  }
  return plan;
}

uint64_t eliminationBytes(const EliminationInput& in, const EliminationPlan& plan) {
  double entries = 2 * plan.largest;
  double keep = 1;
  for (int32_t j = 0; j < in.nTarget; ++j) keep *= in.arity[in.target[j]];
  entries += 2 * keep;
  for (int32_t i = 0; i < in.n; ++i) {
    if (!plan.relevant[i]) continue;
    double cells = in.arity[i];
    for (int32_t p = in.parentStart[i]; p < in.parentStart[i + 1]; ++p) cells *= in.arity[in.parentList[p]];
    entries += cells;
  }
  const double bytes = entries * sizeof(double);
  return bytes < 1.8e19 ? static_cast<uint64_t>(bytes) : UINT64_MAX;
}

double runElimination(const EliminationInput& in, const EliminationPlan& plan, double* joint) {
  const int32_t n = in.n;
  const double impossible = -std::numeric_limits<double>::infinity();
  int64_t keep = 1;
  for (int32_t j = 0; j < in.nTarget; ++j) keep *= in.arity[in.target[j]];
  std::fill(joint, joint + keep, 0.0);
  // Each table waits in the bucket of its first variable in the order; tables over targets
  // alone wait for the end.
  const int32_t last = static_cast<int32_t>(plan.order.size());
  std::vector<int32_t> rank(n, last);
  for (int32_t t = 0; t < last; ++t) rank[plan.order[t]] = t;
  std::vector<std::vector<Factor>> bucket(last + 1);
  auto place = [&](Factor&& f) {
    int32_t b = last;
    for (int32_t v : f.vars) b = std::min(b, rank[v]);
    bucket[b].push_back(std::move(f));
  };
  double logp = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (!plan.relevant[i]) continue;
    Factor f = slicedTable(in, i);
    if (f.vars.empty()) {
      logp += f.vals[0];
      if (logp == impossible) return impossible;
    } else {
      place(std::move(f));
    }
  }
  for (int32_t t = 0; t < last; ++t) {
    std::vector<const Factor*> fs;
    for (const Factor& f : bucket[t]) fs.push_back(&f);
    Factor m = multiplyOut(in, fs, plan.order[t]);
    bucket[t].clear();
    bucket[t].shrink_to_fit();
    logp += normalize(m);
    if (logp == impossible) return impossible;
    if (!m.vars.empty()) place(std::move(m));
    interruptPoint();
  }
  // Every target enters the final product, also one that no table still mentions.
  Factor unit;
  unit.vars.assign(in.target, in.target + in.nTarget);
  unit.vals.assign(static_cast<size_t>(keep), 0.0);
  std::vector<const Factor*> fs(1, &unit);
  for (const Factor& f : bucket[last]) fs.push_back(&f);
  Factor j = multiplyOut(in, fs, -1);
  logp += normalize(j);
  if (logp == impossible) return impossible;
  for (int64_t e = 0; e < keep; ++e) joint[e] = std::exp(j.vals[static_cast<size_t>(e)]);
  // Nothing observed is certain: its log is 0 itself, not the rounding of the sums above.
  if (std::all_of(in.evidence, in.evidence + n, [](int32_t x) { return x < 0; })) return 0.0;
  return logp;
}

}  // namespace dagk
