// The node pools from which count-tree records are carved: chains of persistent blocks, carved by
// bumping a counter and released only as a whole. Host-free; the plug-in injects the block source.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dagk {

// Number of node pools, numbered 0 to POOLNUM - 1: up to this many trees coexist.
constexpr int POOLNUM = 5;

// A standard block, link word included; larger requests get a block of their own.
constexpr int32_t kPoolBlockBytes = 2048;
// The link word at the start of every block points at the block that was the head before it.
constexpr int32_t kPoolLinkBytes = static_cast<int32_t>(sizeof(void*));
// Requests are rounded up to a multiple of this many bytes.
constexpr int32_t kPoolGrain = 4;
// The largest request MallocPool serves: its own block (request plus link word) must still have a
// size that a signed 32-bit count can hold.
constexpr int32_t kPoolMaxRequest = INT32_MAX - kPoolLinkBytes - kPoolGrain;

// Where blocks come from: the plug-in takes persistent host memory, the C++ tests take malloc.
// take returns null when no block can be had.
struct BlockSource {
  void* (*take)(size_t bytes);
  void (*give)(void* block);
};

struct NodePools {
  BlockSource source;
  void* PoolBase[POOLNUM] = {};      // head block of each chain (allocated last), null when empty
  int32_t PoolRemain[POOLNUM] = {};  // bytes still free in each head block, 0 when empty
};

// At least size bytes of pool memory, not cleared; size 0 gives the current carving position and
// uses nothing. Null when a needed block could not be had (the pool is then left as it was) or
// when size lies outside 0 to kPoolMaxRequest. The pool number is the caller's to check.
void* MallocPool(NodePools& pools, int32_t size, int pool);

// Returns every block of the pool to the source and leaves the pool empty.
void FreeStoragePool(NodePools& pools, int pool);

// Empties the one pool a tree is about to be built into.
void cleanupSingle(NodePools& pools, int pool);

// Empties all pools, 0 first.
void cleanup(NodePools& pools);

}  // namespace dagk
