// Growing a list of parent-set masks by one node.
#include "graph/families.h"

namespace dagk {

void extendParentSets(uint32_t* out, int32_t k, int32_t newNode) {
  const uint32_t bit = 1u << (static_cast<uint32_t>(newNode) & (kMaskBits - 1));
  for (int32_t m = 0; m < k; ++m) out[k + m] = out[m] | bit;
}

}  // namespace dagk
