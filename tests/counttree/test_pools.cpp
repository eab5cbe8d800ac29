// Node pools: rounding, exact fit, oversize blocks, zero-size requests, release, failed blocks.
#include "counttree/pools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>

namespace {

// A malloc block source that remembers every live block and its size, and can refuse.
std::map<void*, size_t> liveBlocks;
bool refuseBlocks = false;

void* takeBlock(size_t bytes) {
  if (refuseBlocks) return nullptr;
  void* p = std::malloc(bytes);
  liveBlocks[p] = bytes;
  return p;
}
void giveBlock(void* p) {
  ASSERT_EQ(liveBlocks.erase(p), 1u) << "a block given back twice or never taken";
  std::free(p);
}

class Pools : public ::testing::Test {
 protected:
  void SetUp() override {
    liveBlocks.clear();
    refuseBlocks = false;
  }
  void TearDown() override {
    dagk::cleanup(pools);
    EXPECT_TRUE(liveBlocks.empty());
  }
  char* headArea(int pool) { return static_cast<char*>(pools.PoolBase[pool]) + dagk::kPoolLinkBytes; }
  dagk::NodePools pools{{takeBlock, giveBlock}};
};

TEST_F(Pools, RoundsToFourBytesAndCarvesFromTheFarEnd) {
  ASSERT_EQ(dagk::kPoolLinkBytes, 8) << "the figures below assume 8-byte pointers";
  char* a = static_cast<char*>(dagk::MallocPool(pools, 13, 0));
  ASSERT_EQ(liveBlocks.size(), 1u);
  EXPECT_EQ(liveBlocks.begin()->second, 2048u);
  EXPECT_EQ(pools.PoolRemain[0], 2040 - 16);
  EXPECT_EQ(a, headArea(0) + 2024);
  char* b = static_cast<char*>(dagk::MallocPool(pools, 16, 0));
  EXPECT_EQ(b, a - 16);
  EXPECT_EQ(pools.PoolRemain[0], 2008);
}

TEST_F(Pools, ExactFitThenOneByteMoreOpensABlock) {
  dagk::MallocPool(pools, 40, 0);
  const int32_t rest = pools.PoolRemain[0];
  void* firstHead = pools.PoolBase[0];
  EXPECT_EQ(dagk::MallocPool(pools, rest, 0), headArea(0));
  EXPECT_EQ(pools.PoolRemain[0], 0);
  EXPECT_EQ(pools.PoolBase[0], firstHead);
  dagk::MallocPool(pools, 1, 0);
  EXPECT_NE(pools.PoolBase[0], firstHead);
  void* link;
  std::memcpy(&link, pools.PoolBase[0], sizeof link);
  EXPECT_EQ(link, firstHead) << "the new head links to the block before it";
  EXPECT_EQ(pools.PoolRemain[0], 2036);
}

TEST_F(Pools, OversizeRequestsGetABlockOfExactlyTheirRoundedSize) {
  struct Case { int32_t request; size_t block; int32_t remain; };
  const Case cases[] = {{2040, 2048, 0}, {2041, 2052, 0}, {5000, 5008, 0}};
  for (const Case& c : cases) {
    dagk::FreeStoragePool(pools, 1);
    dagk::MallocPool(pools, c.request, 1);
    EXPECT_EQ(liveBlocks.at(pools.PoolBase[1]), c.block) << c.request;
    EXPECT_EQ(pools.PoolRemain[1], c.remain) << c.request;
  }
}

TEST_F(Pools, ZeroSizeGivesTheCarvingPosition) {
  EXPECT_EQ(dagk::MallocPool(pools, 0, 2), nullptr) << "an empty pool has no position";
  EXPECT_TRUE(liveBlocks.empty());
  char* a = static_cast<char*>(dagk::MallocPool(pools, 24, 2));
  const int32_t remain = pools.PoolRemain[2];
  EXPECT_EQ(dagk::MallocPool(pools, 0, 2), a);
  EXPECT_EQ(pools.PoolRemain[2], remain);
  EXPECT_EQ(liveBlocks.size(), 1u);
}

TEST_F(Pools, ReleaseEmptiesOnePoolAndLeavesTheOthers) {
  for (int i = 0; i < 3; ++i) dagk::MallocPool(pools, 2000, 3);
  dagk::MallocPool(pools, 100, 4);
  ASSERT_EQ(liveBlocks.size(), 4u);
  const int32_t remain4 = pools.PoolRemain[4];
  dagk::cleanupSingle(pools, 3);
  EXPECT_EQ(pools.PoolBase[3], nullptr);
  EXPECT_EQ(pools.PoolRemain[3], 0);
  EXPECT_EQ(liveBlocks.size(), 1u);
  EXPECT_EQ(pools.PoolRemain[4], remain4);
  dagk::FreeStoragePool(pools, 3);  // an empty pool stays empty
  EXPECT_EQ(pools.PoolRemain[3], 0);
  dagk::MallocPool(pools, 8, 3);  // and behaves like a fresh one
  EXPECT_EQ(pools.PoolRemain[3], 2032);
}

TEST_F(Pools, NoRecordFromABlockThePoolDidNotGet) {
  dagk::MallocPool(pools, 2000, 0);
  void* head = pools.PoolBase[0];
  const int32_t remain = pools.PoolRemain[0];
  refuseBlocks = true;
  EXPECT_EQ(dagk::MallocPool(pools, 100, 0), nullptr);
  EXPECT_EQ(dagk::MallocPool(pools, 8, 1), nullptr) << "an empty pool's first request";
  EXPECT_EQ(pools.PoolBase[0], head);
  EXPECT_EQ(pools.PoolRemain[0], remain);
  EXPECT_EQ(pools.PoolBase[1], nullptr);
  EXPECT_EQ(pools.PoolRemain[1], 0);
  EXPECT_NE(dagk::MallocPool(pools, remain, 0), nullptr) << "what still fits is served";
}

TEST_F(Pools, RefusesSizesOutsideThe32BitBlockRange) {
  EXPECT_EQ(dagk::MallocPool(pools, -4, 0), nullptr);
  EXPECT_EQ(dagk::MallocPool(pools, INT32_MAX, 0), nullptr);
  EXPECT_TRUE(liveBlocks.empty());
}

}  // namespace
