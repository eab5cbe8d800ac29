// The handle table: which 32-bit handle names which live tree. It lives in one shared library that
// all count-tree plug-ins link and that stays loaded for the life of the process, so every plug-in
// sees the same table and the serial counter never restarts, not even when a plug-in is reloaded.
#pragma once

#include <cstdint>

#include "counttree/tree.h"

namespace dagk {

enum class HandleState {
  Live,      // names the tree now in its pool
  Retired,   // was handed out, but its pool has since been rebuilt or emptied
  NeverGiven,
};

// Records root as the tree of pool and returns its new handle (never 0, never reused).
__attribute__((visibility("default"))) uint32_t newHandle(int pool, const ADNode* root);

// The pool is about to be emptied: its handle no longer names a tree.
__attribute__((visibility("default"))) void retireHandle(int pool);

// The root a handle names, or null with *state telling why not.
__attribute__((visibility("default"))) const ADNode* findTree(uint32_t handle, HandleState* state);

}  // namespace dagk
