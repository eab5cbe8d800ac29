// The count tree's structure as console text: one line per ADNode, VaryNode and empty slot.
#pragma once

#include "counttree/tree.h"

namespace dagk {

// Receives the text one line at a time (tabs of indent included, line break at the end).
using LineSink = void (*)(void* context, const char* line);

// Depth first from the root: "AD count nVary ", "VARY mcv nValues [var] " and "NULL" lines, each
// indented by one tab per level. The depth is that of the tree, at most 32 ADNodes on a path.
void printTree(const ADNode* root, LineSink sink, void* context);

}  // namespace dagk
