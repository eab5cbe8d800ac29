// The graph fingerprint: the one-at-a-time hash over the packed off-diagonal bytes.
#include "graph/packing.h"

namespace dagk {

namespace {

// Shift counts of the one-at-a-time hash: per byte h += y; h += h << 10; h ^= h >> 6, and at
// the end h += h << 3; h ^= h >> 11; h += h << 15, all modulo 2^32.
constexpr int kMixUp = 10;
constexpr int kMixDown = 6;
constexpr int kFinishUp = 3;
constexpr int kFinishDown = 11;
constexpr int kFinishLast = 15;

}  // namespace

uint32_t graphFingerprint(const double* adj, int32_t n, uint8_t* bytes) {
  uint32_t h = 0;
  packOffDiagonal(adj, n, [&](int32_t q, uint32_t y, int32_t /*bits*/) {
    h += y;
    h += h << kMixUp;
    h ^= h >> kMixDown;
    if (bytes != nullptr) bytes[q] = static_cast<uint8_t>(y);
  });
  h += h << kFinishUp;
  h ^= h >> kFinishDown;
  h += h << kFinishLast;
  return h;
}

}  // namespace dagk
