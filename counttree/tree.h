// The count-tree records. growCountTree carves them, queryCountTree and printCountTree read them
// in place, so this one header is the layout all three plug-ins agree on field for field.
#pragma once

#include <cstdint>

namespace dagk {

struct VaryNode;

// One combination of conditions reached in the data.
struct ADNode {
  VaryNode** vary;  // nVary entries, none null; vary[i] belongs to variable level + i
  int32_t nVary;    // nNodes - level, so the root's nVary is the number of variables
  int32_t count;    // records satisfying every condition on the path from the root
};

// One later variable of an ADNode.
struct VaryNode {
  ADNode** child;   // nValues slots; slot k - 1 belongs to value k
  int32_t nValues;  // the variable's arity
  int32_t mcv;      // most common value (1-based); its slot stays null
  int32_t var;      // 0-based variable number
};

// The pools round every request to 4 bytes and carve downward from a block end that is pointer
// aligned, so records stay aligned only while every size carved is a multiple of the pointer width.
static_assert(sizeof(ADNode) % alignof(void*) == 0, "ADNode size breaks pool alignment");
static_assert(sizeof(VaryNode) % alignof(void*) == 0, "VaryNode size breaks pool alignment");

}  // namespace dagk
