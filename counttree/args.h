// Turning the handle argument of queryCountTree and printCountTree back into a live tree's root.
// Entry units only: it reports through the host's error routine.
#pragma once

#include <cstdint>

#include "counttree/handles.h"
#include "host/mexhost.h"

namespace dagk {

inline const ADNode* treeFromHandle(const mxArray* handle) {
  requireDenseNumeric(handle, "the count-tree handle");
  if (mxIsEmpty(handle)) fail("handle", "the count-tree handle is empty; pass the value growCountTree returned");
  const double v = valueAt(handle, 0);
  if (!isWholeIn(v, 1, UINT32_MAX))
    failf("handle", "%s is not a count-tree handle; handles are the whole numbers growCountTree returns",
          numberText(v).c_str());
  const uint32_t h = static_cast<uint32_t>(v);
  HandleState state;
  const ADNode* root = findTree(h, &state);
  if (state == HandleState::Retired)
    failf("stale", "count-tree handle %u is stale: its pool has been rebuilt or emptied since "
          "(a later build into the same pool, or growCountTree was cleared)", h);
  if (root == nullptr) failf("handle", "count-tree handle %u names no tree built in this session", h);
  return root;
}

}  // namespace dagk
