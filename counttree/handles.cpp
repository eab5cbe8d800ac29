// The process-wide handle table of the count trees.
#include "counttree/handles.h"

#include "counttree/pools.h"

namespace dagk {
namespace {

struct LiveTree {
  uint32_t serial;  // 0 when the pool holds no tree
  const ADNode* root;
};

LiveTree live[POOLNUM];
uint32_t lastSerial = 0;

}  // namespace

uint32_t newHandle(int pool, const ADNode* root) {
  if (pool < 0 || pool >= POOLNUM) return 0;
  if (++lastSerial == 0) ++lastSerial;  // 0 names nothing, even after four billion builds
  live[pool] = {lastSerial, root};
  return lastSerial;
}

void retireHandle(int pool) {
  if (pool >= 0 && pool < POOLNUM) live[pool] = {0, nullptr};
}

const ADNode* findTree(uint32_t handle, HandleState* state) {
  if (handle != 0) {
    for (const LiveTree& t : live) {
      if (t.serial == handle) {
        *state = HandleState::Live;
        return t.root;
      }
    }
  }
  *state = handle != 0 && handle <= lastSerial ? HandleState::Retired : HandleState::NeverGiven;
  return nullptr;
}

}  // namespace dagk
