// The count-tree printer.
#include "counttree/print.h"

#include <cstdio>
#include <string>

namespace dagk {
namespace {

struct Printer {
  LineSink sink;
  void* context;
  // Reused for every line, so the pointer a sink receives is good only until the next emit.
  std::string line;
};

void emit(Printer& p, int level, const char* text) {
  p.line.assign(static_cast<size_t>(level), '\t');
  p.line += text;
  p.sink(p.context, p.line.c_str());
}

void traverseAD(Printer& p, const ADNode* node, int level);

void traverseVary(Printer& p, const VaryNode* node, int level) {
  // Three numbers of at most 11 characters plus 11 of fixed text make 44, so 64 bytes suffice.
  char text[64];
  std::snprintf(text, sizeof text, "VARY %i %i [%i] \n", node->mcv, node->nValues, node->var);
  emit(p, level, text);
  for (int32_t k = 0; k < node->nValues; ++k) {
    // The slot of mcv is null too, so NULL here need not mean a count of zero.
    if (node->child[k] != nullptr)
      traverseAD(p, node->child[k], level + 1);
    else
      emit(p, level, "\tNULL\n");  // NULL stands at the indent a child would have
  }
}

void traverseAD(Printer& p, const ADNode* node, int level) {
  char text[64];
  std::snprintf(text, sizeof text, "AD %i %i \n", node->count, node->nVary);
  emit(p, level, text);
  // With nVary 0 the loop is skipped, which ends the recursion.
  for (int32_t i = 0; i < node->nVary; ++i) {
    if (node->vary[i] != nullptr)
      traverseVary(p, node->vary[i], level + 1);
    else
      emit(p, level, "\tNULL\n");
  }
}

}  // namespace

void printTree(const ADNode* root, LineSink sink, void* context) {
  Printer p{sink, context, {}};
  // Root must not be null; ADNodes fall on even levels, VaryNodes on odd ones.
  traverseAD(p, root, 0);
}

}  // namespace dagk
