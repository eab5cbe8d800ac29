// Log-gamma and multivariate log-gamma: the scalar rules and their element-wise array forms.
#pragma once

#include <cstddef>

namespace dagk {

// ln Gamma(x) by the rational forms below 12 and the asymptotic series above (NaN included).
double evalLogGamma(double x);

// ln Gamma_d(x) = ((d - 1) d / 4) ln(pi) + sum over i = 0, 1, ... while i < d of ln Gamma(x - i/2).
// d is used as a real number; d <= 0 or NaN gives the leading term alone. The caller keeps d
// finite and at most kMaxTerms, since the sum runs one term per step of a real counter. Once the
// call is interrupted (host/interrupt.h) the sum stops early and its value means nothing: a
// caller outside the array forms below must ask interruptRequested() before using it.
double evalMultiLogGamma(double x, double d);
constexpr double kMaxTerms = 2147483647.0;

// out[k] = evalLogGamma(x[k]) and out[k] = evalMultiLogGamma(x[k], d) for k < n. Every element is
// written. Large arrays are split across threads; each element is computed alone, so the result
// is the same for any thread count.
void logGammaArray(const double* x, double* out, size_t n);
void multiLogGammaArray(const double* x, double d, double* out, size_t n);

}  // namespace dagk
