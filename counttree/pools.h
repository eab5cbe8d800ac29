// The node pools from which count-tree records are carved.
#pragma once

namespace dagk {

// Number of node pools, numbered 0 to POOLNUM - 1: up to this many trees coexist.
constexpr int POOLNUM = 5;

}  // namespace dagk
