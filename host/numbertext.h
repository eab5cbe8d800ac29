// How every message spells a double: as Octave prints the special values ("NaN", "Inf", "-Inf")
// and finite values with the fewest significant digits that read back as the same double.
// Host-free, so the kernel tests can check it.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace dagk {

struct NumberText {
  // "-" plus 17 digits, a point, and an exponent such as "e-308" fit with room to spare.
  char text[32];
  const char* c_str() const { return text; }
};

// The temporary lives to the end of the full expression, so numberText(v).c_str() can be passed
// straight to a printf-style call.
inline NumberText numberText(double v) {
  NumberText t;
  if (std::isnan(v)) {
    std::snprintf(t.text, sizeof t.text, "NaN");  // glibc would give "nan" or "-nan"
  } else if (std::isinf(v)) {
    std::snprintf(t.text, sizeof t.text, "%s", v > 0 ? "Inf" : "-Inf");
  } else {
    // 15 digits read back exactly for most values a user types (0.1 stays "0.1"); 17 always do.
    for (int digits = 15; digits <= 17; ++digits) {
      std::snprintf(t.text, sizeof t.text, "%.*g", digits, v);
      if (std::strtod(t.text, nullptr) == v) break;
    }
  }
  return t;
}

}  // namespace dagk
