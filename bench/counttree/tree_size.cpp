// tree_size: builds the count tree of a data file with the plug-in's kernel and reports its pool
// memory and node counts, which the host cannot see. Called by bench_counttree.m.
// File layout (native doubles): nRecords, nNodes, nNodes arities, then the data column by column.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "counttree/build.h"

namespace {

size_t blockBytes = 0;
size_t blockCount = 0;

void* takeBlock(size_t bytes) {
  blockBytes += bytes;
  ++blockCount;
  return std::malloc(bytes);
}
void giveBlock(void* p) { std::free(p); }

struct Census { size_t adNodes = 0, varyNodes = 0; };

void countNodes(const dagk::ADNode* node, Census& c) {
  ++c.adNodes;
  for (int32_t i = 0; i < node->nVary; ++i) {
    const dagk::VaryNode* vn = node->vary[i];
    ++c.varyNodes;
    for (int32_t k = 0; k < vn->nValues; ++k)
      if (vn->child[k] != nullptr) countNodes(vn->child[k], c);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tree_size <data file>\n");
    return 2;
  }
  std::FILE* f = std::fopen(argv[1], "rb");
  if (f == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  double head[2];
  if (std::fread(head, sizeof(double), 2, f) != 2) return 1;
  const int32_t nRecords = static_cast<int32_t>(head[0]), nNodes = static_cast<int32_t>(head[1]);
  std::vector<double> ar(static_cast<size_t>(nNodes));
  std::vector<double> values(static_cast<size_t>(nRecords) * nNodes);
  if (std::fread(ar.data(), sizeof(double), ar.size(), f) != ar.size() ||
      std::fread(values.data(), sizeof(double), values.size(), f) != values.size())
    return 1;
  std::fclose(f);
  std::vector<int32_t> arity(ar.begin(), ar.end());

  dagk::NodePools pools{{takeBlock, giveBlock}};
  const dagk::ADNode* root = dagk::buildCountTree(pools, 0, {values.data(), nRecords, nNodes, arity.data()});
  if (root == nullptr) return 1;
  Census c;
  countNodes(root, c);
  std::printf("%zu %zu %zu %zu\n", blockBytes, blockCount, c.adNodes, c.varyNodes);
  dagk::cleanup(pools);
  return 0;
}
