// Node pools: bump allocation from the far end of persistent blocks.
#include "counttree/pools.h"

#include <cstring>

namespace dagk {

void* MallocPool(NodePools& pools, int32_t size, int pool) {
  if (size < 0 || size > kPoolMaxRequest) return nullptr;
  const int32_t r = (size + kPoolGrain - 1) & ~(kPoolGrain - 1);
  if (r > pools.PoolRemain[pool]) {
    const int32_t blockBytes =
        r + kPoolLinkBytes > kPoolBlockBytes ? r + kPoolLinkBytes : kPoolBlockBytes;
    void* block = pools.source.take(static_cast<size_t>(blockBytes));
    // Without a block nothing is carved: the old head and its free count stay as they were.
    if (block == nullptr) return nullptr;
    void* oldHead = pools.PoolBase[pool];
    std::memcpy(block, &oldHead, sizeof oldHead);
    pools.PoolBase[pool] = block;
    pools.PoolRemain[pool] = blockBytes - kPoolLinkBytes;
  }
  pools.PoolRemain[pool] -= r;
  char* head = static_cast<char*>(pools.PoolBase[pool]);
  // An empty pool asked for 0 bytes has no block: there is no carving position to give.
  if (head == nullptr) return nullptr;
  return head + kPoolLinkBytes + pools.PoolRemain[pool];
}

void FreeStoragePool(NodePools& pools, int pool) {
  while (pools.PoolBase[pool] != nullptr) {
    void* next;
    std::memcpy(&next, pools.PoolBase[pool], sizeof next);
    pools.source.give(pools.PoolBase[pool]);
    pools.PoolBase[pool] = next;
  }
  pools.PoolRemain[pool] = 0;
}

void cleanupSingle(NodePools& pools, int pool) { FreeStoragePool(pools, pool); }

void cleanup(NodePools& pools) {
  for (int p = 0; p < POOLNUM; ++p) FreeStoragePool(pools, p);
}

}  // namespace dagk
