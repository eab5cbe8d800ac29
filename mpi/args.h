// What the entry units of mpi/ share: an array as a header of words (its class and dimensions)
// and its bytes, the way it crosses between processes, and MPI failures reported through the
// host's error routine.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "host/mexhost.h"
#include "mpi/process.h"

namespace dagk::mpiargs {

// The classes that can cross: real, full numeric arrays, logical and character arrays.
constexpr mxClassID kClasses[] = {mxDOUBLE_CLASS, mxSINGLE_CLASS, mxINT8_CLASS,   mxUINT8_CLASS,
                                  mxINT16_CLASS,  mxUINT16_CLASS, mxINT32_CLASS,  mxUINT32_CLASS,
                                  mxINT64_CLASS,  mxUINT64_CLASS, mxLOGICAL_CLASS, mxCHAR_CLASS};
constexpr int kClassCount = static_cast<int>(sizeof kClasses / sizeof kClasses[0]);
// Most dimensions an array that crosses may have.
constexpr int kMostDims = 32;
// A header: the class's place in kClasses (or kNotSent), the dimension count, the dimensions.
constexpr size_t kHeaderWords = 2 + kMostDims;
constexpr int64_t kNotSent = -1;

// Runs an operation of process.h, its Failure reported as the plug-in's error (another
// process's failure as process_failed).
template <class F>
void guarded(F&& op) {
  try {
    op();
  } catch (const mpi::ProcessFailed& e) {
    fail("process_failed", e.what());
  } catch (const mpi::Failure& e) {
    fail("mpi", e.what());
  }
}

// The header of `a`, or a header whose class is kNotSent when `a` cannot cross (then `why`
// says why): the caller still takes part in the collective, so that every process refuses alike.
inline std::vector<int64_t> headerOf(const mxArray* a, const char** why) {
  std::vector<int64_t> h(kHeaderWords, 0);
  h[0] = kNotSent;
  *why = nullptr;
  if (mxIsSparse(a)) {
    *why = "sparse";
  } else if (mxIsComplex(a)) {
    *why = "complex";
  } else if (mxGetNumberOfDimensions(a) > static_cast<mwSize>(kMostDims)) {
    *why = "dims";
  } else {
    for (int c = 0; c < kClassCount; ++c)
      if (mxGetClassID(a) == kClasses[c]) h[0] = c;
    if (h[0] == kNotSent) *why = "class";
  }
  if (*why != nullptr) {
    h[0] = kNotSent;
    return h;
  }
  const mwSize nd = mxGetNumberOfDimensions(a);
  h[1] = static_cast<int64_t>(nd);
  for (mwSize d = 0; d < nd; ++d) h[2 + d] = static_cast<int64_t>(mxGetDimensions(a)[d]);
  return h;
}

// The refusal of an array that cannot cross, `what` naming it.
[[noreturn]] inline void refuse(const char* why, const char* what, const mxArray* a) {
  if (std::strcmp(why, "sparse") == 0) failf("sparse", "%s must be full, not sparse", what);
  if (std::strcmp(why, "complex") == 0) failf("complex", "%s must be real, not complex", what);
  if (std::strcmp(why, "dims") == 0) failf("size", "%s has more than %d dimensions", what, kMostDims);
  failf("class", "%s must be a numeric, logical or character array, not of class %s", what,
        a != nullptr ? mxGetClassName(a) : "unknown");
}

inline size_t elementsOf(const int64_t* h) {
  size_t n = 1;
  for (int64_t d = 0; d < h[1]; ++d) n *= static_cast<size_t>(h[2 + d]);
  return n;
}

inline size_t elementBytes(int64_t code) {
  switch (kClasses[code]) {
    case mxDOUBLE_CLASS: case mxINT64_CLASS: case mxUINT64_CLASS: return 8;
    case mxSINGLE_CLASS: case mxINT32_CLASS: case mxUINT32_CLASS: return 4;
    case mxINT16_CLASS: case mxUINT16_CLASS: return 2;
    case mxCHAR_CLASS: return sizeof(mxChar);
    default: return 1;
  }
}

// A new array of the header's class and dimensions, its bytes copied from `bytes`.
inline mxArray* arrayOf(const int64_t* h, const char* bytes) {
  std::vector<mwSize> dims(static_cast<size_t>(h[1]));
  for (int64_t d = 0; d < h[1]; ++d) dims[d] = static_cast<mwSize>(h[2 + d]);
  mxArray* a;
  const mxClassID id = kClasses[h[0]];
  if (id == mxLOGICAL_CLASS) {
    a = mxCreateLogicalArray(dims.size(), dims.data());
  } else if (id == mxCHAR_CLASS) {
    a = mxCreateCharArray(dims.size(), dims.data());
  } else {
    a = mxCreateNumericArray(dims.size(), dims.data(), id, mxREAL);
  }
  const size_t n = elementsOf(h) * elementBytes(h[0]);
  if (n > 0) std::memcpy(mxGetData(a), bytes, n);
  return a;
}

}  // namespace dagk::mpiargs
