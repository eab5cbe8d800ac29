// Transforms of a table over the subsets of m items, in place: each entry becomes the log-space
// sum (or the maximum) of the entries of all its subsets, or of all its supersets. Entry U
// belongs to the subset with bit mask U. Host-free; used by the exact posterior and best-DAG
// kernels.
#pragma once

#include <cstdint>

namespace dagk {

// Masks are 32-bit and tables hold 2^m doubles.
constexpr int32_t kMaxTransformBits = 30;

enum class TransformForm { kSum, kMax };
enum class TransformDirection { kSubsets, kSupersets };

// x: 2^m entries. Sum form: x[U] becomes log of the sum of e^x[T] over T within U (subsets) or
// T holding U (supersets); max form: the maximum of x[T] over the same sets.
// Every entry takes the items one at a time, item 0 first; at item b, the entry of a set that
// lacks b (subsets: that holds b) adds the entry of the set with b put in (taken out), the entry
// itself being the base of logSpaceAdd. So each entry's result is fixed by the table alone,
// whatever the thread count (threads: 0 for the default count). Throws dagk::Interrupted, after
// which x is undefined.
void subsetTransform(double* x, int32_t m, TransformForm form, TransformDirection direction,
                     int threads = 0);

// The sum form over supersets, computed only where it is asked for: afterwards x[U] is right for
// every U of at most `most` items (elsewhere x is undefined). Each such entry goes through exactly
// the steps it takes in subsetTransform, so it gets the same bits; the steps that only feed the
// entries of larger sets are left out, which for small `most` is two thirds of the work or more.
void supersetLogSumsUpTo(double* x, int32_t m, int32_t most, int threads = 0);

// The max form with the maximising set: arg[U] becomes the mask T of the best entry, the
// smallest such mask when several are equal. x must hold no NaN. arg needs 2^m entries and is
// set by the kernel.
void subsetArgMax(double* x, uint32_t* arg, int32_t m, TransformDirection direction,
                  int threads = 0);

}  // namespace dagk
