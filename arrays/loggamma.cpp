// Cody's rational Chebyshev approximations for ln Gamma on five intervals up to 12 and the
// asymptotic series above, with this system's own constants, interval bounds and evaluation
// order: every result is bit-identical to that order of operations.
#include "arrays/loggamma.h"

#include <cmath>

#include "host/interrupt.h"
#include "host/threads.h"

namespace dagk {
namespace {

constexpr double kD1 = -0.5772156649015329;
constexpr double kD2 = 0.42278433509846713;
constexpr double kD4 = 1.791759469228055;

// Upper bounds of the intervals; each bound belongs to the interval below it.
constexpr double kSmallEnd = 0.5;
constexpr double kNearOneStart = 0.6796875;
constexpr double kNearOneEnd = 1.5;
constexpr double kNearTwoEnd = 4.0;
constexpr double kSeriesStart = 12.0;

// 1/2 ln(2 pi) - 1/2, as a literal (not recomputed).
constexpr double kHalfLog2PiMinusHalf = 0.4189385332046727;
// ln(pi) to 13 decimals: one unit in the last place away from the nearest double to ln(pi).
constexpr double kLogPi13 = 1.1447298858494;

constexpr int kTerms = 8;
struct RationalSet {
  double m0;
  double p[kTerms];
  double q[kTerms];
};

constexpr RationalSet kSet1 = {
    1.0,
    {4.945235359296727, 201.8112620856775, 2290.8383738313464, 11319.672059033808,
     28557.246356716354, 38484.962284437934, 26377.487876241954, 7225.813979700288},
    {67.48212550303778, 1113.3323938571993, 7738.757056935398, 27639.870744033407,
     54993.102062261576, 61611.22180066002, 36351.2759150194, 8785.536302431014}};
constexpr RationalSet kSet2 = {
    1.0,
    {4.974607845568932, 542.4138599891071, 15506.93864978365, 184793.29044456323,
     1088204.7694688288, 3338152.96798703, 5106661.678927353, 3074109.0548505397},
    {183.03283993705926, 7765.049321445006, 133190.38279660742, 1136705.8213219696,
     5267964.117437947, 13467014.543111017, 17827365.303532742, 9533095.591844354}};
constexpr RationalSet kSet4 = {
    -1.0,
    {14745.0216605994, 2426813.3694867045, 121475557.40450932, 2663432449.630977,
     29403789566.34554, 170266573776.5399, 492612579337.7431, 560625185622.3951},
    {2690.5301758708993, 639388.5654300093, 41355999.30241388, 1120872109.616148,
     14886137286.788137, 101680358627.24382, 341747634550.73773, 446315818741.9713}};

// Series coefficients C1..C6, applied after the start value C7.
constexpr double kSeries[6] = {-0.001910444077728,     0.00084171387781295,
                               -0.0005952379913043012, 0.0007936507935003503,
                               -0.0027777777777776816, 0.08333333333333333};
constexpr double kSeriesStartValue = 0.0057083835261;

// N/M, numerator from 0 and denominator from m0, both by Horner's rule in coefficient order.
inline double ratio(const RationalSet& c, double t) {
  double num = 0.0;
  double den = c.m0;
  for (int k = 0; k < kTerms; ++k) {
    num = num * t + c.p[k];
    den = den * t + c.q[k];
  }
  return num / den;
}

}  // namespace

double evalLogGamma(double x) {
  // The series for x > 12 and NaN (which fails every interval test) comes first: most arguments
  // of a typical call lie there. No upper cut-off: for huge x the series term vanishes and the
  // product overflows to +Inf on its own.
  if (__builtin_expect(!(x <= kSeriesStart), 1)) {
    const double r = 1.0 / x;
    const double s = r * r;
    double sum = kSeriesStartValue;
    for (double c : kSeries) sum = sum * s + c;
    return ((std::log(x) - 1.0) * (x - 0.5) + kHalfLog2PiMinusHalf) + sum * r;
  }
  if (x <= kSmallEnd) {
    const double u = -std::log(x);
    if (x + 1.0 == 1.0) return u;
    const double t = x;
    return u + t * (kD1 + t * ratio(kSet1, t));
  }
  if (x <= kNearOneStart) {
    const double u = -std::log(x);
    const double t = (x - 0.5) - 0.5;
    return u + t * (kD2 + t * ratio(kSet2, t));
  }
  if (x <= kNearOneEnd) {
    // The zero correction is still added: it turns a -0 into +0 exactly as the rule does.
    const double u = 0.0;
    const double t = (x - 0.5) - 0.5;
    return u + t * (kD1 + t * ratio(kSet1, t));
  }
  if (x <= kNearTwoEnd) {
    const double u = 0.0;
    const double t = x - 2.0;
    return u + t * (kD2 + t * ratio(kSet2, t));
  }
  const double t = x - 4.0;  // 4 < x <= 12
  return kD4 + t * ratio(kSet4, t);
}

// About a tenth of a millisecond of terms.
constexpr int kTermsPerPoll = 4096;

double evalMultiLogGamma(double x, double d) {
  double result = ((d - 1.0) * d * 0.25) * kLogPi13;
  if (d > 0.0) {
    // The counter is a real number compared with d, so a fractional d adds one more term.
    // Two states end the sum early with the very value the full sum would give: NaN stays NaN,
    // and +Inf stays +Inf (no term is -Inf) until a term is NaN, which happens exactly when a
    // later argument x - i/2 is negative; the arguments only decrease, so the last one decides.
    // A large d holds one element for seconds: ask now and then whether to stop (the value is
    // then never used).
    int untilPoll = kTermsPerPoll;
    for (double i = 0.0; i < d; i += 1.0) {
      if (--untilPoll == 0) {
        untilPoll = kTermsPerPoll;
        if (interruptRequested()) break;
      }
      result += evalLogGamma(x - i * 0.5);
      if (std::isnan(result)) break;
      if (result == HUGE_VAL) {
        const double last = std::ceil(d) - 1.0;  // the last counter value below d
        if (last > i && x - last * 0.5 < 0.0) result += evalLogGamma(x - last * 0.5);
        break;
      }
    }
  }
  return result;
}

void logGammaArray(const double* x, double* out, size_t n) {
  parallelFor(n, kElementGrain, [=](size_t lo, size_t hi) {
    for (size_t k = lo; k < hi; ++k) out[k] = evalLogGamma(x[k]);
  });
}

void multiLogGammaArray(const double* x, double d, double* out, size_t n) {
  // An element costs up to one term per step below d, so a large d shares out fewer elements.
  const double terms = d > 1.0 ? std::ceil(d) : 1.0;
  const size_t grain = terms >= kElementGrain ? 1 : static_cast<size_t>(kElementGrain / terms);
  parallelFor(n, grain, [=](size_t lo, size_t hi) {
    for (size_t k = lo; k < hi; ++k) out[k] = evalMultiLogGamma(x[k], d);
  });
}

}  // namespace dagk
