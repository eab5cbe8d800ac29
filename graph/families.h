// Kernel of extendParentSets: a list of parent-set masks, then the same list with one node added.
#pragma once

#include <cstdint>

namespace dagk {

// Bits of a node mask: only the low five bits of a node number count.
constexpr int32_t kMaskBits = 32;

// out holds 2k words, the first k of them the masks of the list. Writes the second half: each mask
// OR the bit of newNode (1 shifted left by newNode AND 31; newNode is 0-based, the bit number).
void extendParentSets(uint32_t* out, int32_t k, int32_t newNode);

}  // namespace dagk
