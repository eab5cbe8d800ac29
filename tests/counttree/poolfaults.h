// The test-only build of growCountTree (faultyGrowCountTree) includes this in place of the
// plug-in's empty hooks: it stands in for an exhausted heap the same way every time. Once a build
// has taken DAGK_FAIL_AFTER_BLOCKS blocks, the next one fails, as DAGK_FAIL_MODE says: as a
// refused block ("null", the default), as a std::bad_alloc thrown out of the build ("throw", what
// any scratch allocation does), or as a refused block whose console line throws ("print").
#pragma once

#include <cstdlib>
#include <cstring>
#include <new>

#include "mex.h"

namespace {

struct PoolFaults {
  long failAfter = -1;  // no failure
  const char* mode = "null";
  long taken = 0;  // blocks taken by the current build
  long held = 0;   // blocks the pools hold now
} poolFaults;

bool faultMode(const char* mode) { return std::strcmp(poolFaults.mode, mode) == 0; }

// faultyGrowCountTree("blocks") answers how many blocks the pools hold, so a test can see them
// emptied; any other call reads the settings for the build it starts. True when it answered.
bool faultQuery(int nrhs, mxArray* plhs[], const mxArray* prhs[]) {
  if (nrhs == 1 && mxIsChar(prhs[0])) {
    plhs[0] = mxCreateDoubleScalar(static_cast<double>(poolFaults.held));
    return true;
  }
  const char* after = std::getenv("DAGK_FAIL_AFTER_BLOCKS");
  const char* mode = std::getenv("DAGK_FAIL_MODE");
  poolFaults.failAfter = after != nullptr && *after != '\0' ? std::atol(after) : -1;
  poolFaults.mode = mode != nullptr && *mode != '\0' ? mode : "null";
  poolFaults.taken = 0;
  return false;
}

// True when this block is to be refused; throws in "throw" mode.
bool faultRefusesBlock() {
  if (poolFaults.failAfter < 0 || poolFaults.taken++ < poolFaults.failAfter) return false;
  if (faultMode("throw")) throw std::bad_alloc();
  return true;
}

void faultCountBlock(int change) { poolFaults.held += change; }

bool faultFailsPrint() { return faultMode("print"); }

}  // namespace
