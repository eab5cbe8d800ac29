// The thin layer every plug-in entry unit uses over the MEX interface: the input-count check and
// the general argument checks, argument access with the truncation rule, the error routine, 32-bit
// limits, and the host's differences (Octave's 8-bit characters, its empty rather than null cell
// elements, its 64-bit mwSize, its late conversion of complex arrays) handled here only. Messages
// spell numbers with numberText.
#pragma once

#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <strings.h>
#include <vector>

#include "host/int32.h"
#include "host/numbertext.h"
#include "mex.h"

namespace dagk {

// Ends the call with the identifier "dagkernels:<plug-in>:<reason>", by which a caller catches a
// kind of refusal (err.identifier), and the message, which the host prefixes by the plug-in's
// name. The host unwinds the C++ frames, so RAII scratch is freed. `reason` is one word of
// letters, digits and underscores; the kinds every family shares:
//   nargin, nargout   the number of inputs or of outputs asked for
//   class, sparse, complex   an argument's class or storage
//   size              an argument's shape or element count disagrees with the others
//   value             an element out of its range, not whole, NaN
//   toolarge          a size beyond the 32-bit index arithmetic
//   memory            more memory than the system can give (the one memory policy of host/)
//   interrupted       Ctrl-C or another signal stopped the call
//   internal          a fault of the plug-in itself, never the caller's
// A plug-in names its own kinds beside these (a stale handle, an unknown text option).
[[noreturn]] inline void fail(const char* reason, const char* msg) {
  // The plug-in's name is at most a file name; the reason a short word.
  char id[256];
  std::snprintf(id, sizeof id, "dagkernels:%s:%s", mexFunctionName(), reason);
  // The message is passed as an argument, never as the format: it may hold a '%'.
  mexErrMsgIdAndTxt(id, "%s", msg);
  __builtin_unreachable();
}

[[noreturn]] __attribute__((format(printf, 2, 3))) inline void failf(const char* reason,
                                                                     const char* fmt, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  fail(reason, buf);
}

// The one reader of text options (a form, a direction, a score name): a row of characters, matched
// without regard to case against `choices`, so that "BDeu", "Sum" and "sum" are read alike; returns
// the index of the match. Anything else ends the call with
// '<what> must be "a", "b" or "c", not "<text>"' (or not a value of another class).
inline int textChoice(const mxArray* a, const char* what, std::initializer_list<const char*> choices) {
  std::string list;
  size_t i = 0;
  for (const char* c : choices) {
    if (i > 0) list += i + 1 == choices.size() ? " or " : ", ";
    list += std::string("\"") + c + "\"";
    ++i;
  }
  if (!mxIsChar(a) || (mxGetM(a) != 1 && !mxIsEmpty(a)))
    failf("option", "%s must be %s, not a %s value of %zu x %zu", what, list.c_str(),
          mxGetClassName(a), mxGetM(a), mxGetN(a));
  // A text longer than every choice matches none; its first characters are enough to show.
  constexpr size_t kShown = 40;
  char text[kShown + 1] = {0};
  const size_t n = mxGetNumberOfElements(a);
  if (n > 0) {
    char* s = mxArrayToString(a);
    if (s == nullptr) failf("option", "%s must be %s", what, list.c_str());
    std::strncpy(text, s, kShown);
    mxFree(s);
  }
  int index = 0;
  for (const char* c : choices) {
    if (std::strlen(c) == n && strncasecmp(c, text, n) == 0) return index;
    ++index;
  }
  failf("option", "%s must be %s, not \"%s%s\"", what, list.c_str(), text, n > kShown ? "..." : "");
}

// Octave's mxChar is 8 bits wide, MATLAB's 16: a character code of 256 is stored as 0 in Octave.
constexpr int kCharBits = static_cast<int>(sizeof(mxChar) * 8);

// A cell element counts as set when it holds a non-empty array. MATLAB returns null for an unset
// element; Octave returns an empty array, so empty and unset cannot be told apart there.
inline bool cellElementSet(const mxArray* cell, size_t i) {
  const mxArray* e = mxGetCell(cell, static_cast<mwIndex>(i));
  return e != nullptr && !mxIsEmpty(e);
}

// Octave hands a complex argument over in its own form and converts it when the plug-in first
// reads its data. A size asked before that (mxGetN, mxGetDimensions) is cached in a block that the
// conversion drops without freeing: 16 bytes lost per call. Reading the data first converts the
// argument at once, and its sizes then come from the converted array.
inline void convertComplexInputs(int nrhs, const mxArray* prhs[]) {
  for (int i = 0; i < nrhs; ++i)
    if (mxIsComplex(prhs[i])) (void)mxGetData(prhs[i]);
}

// No upper bound on the number of inputs: the further ones are ignored.
constexpr int kAnyCount = INT_MAX;

// The one input-count check, the first thing every entry unit does: a count outside least..most
// ends the call with `message`, the plug-in's usage text. It also converts complex inputs before
// any size of theirs is asked (see above).
inline void checkInputs(int nrhs, const mxArray* prhs[], int least, int most, const char* message) {
  if (nrhs < least || nrhs > most) fail("nargin", message);
  convertComplexInputs(nrhs, prhs);
}

// The output-count check beside it: asking for more than `most` outputs ends the call with
// `message`. (Octave passes nlhs = 0 for a call whose result is not assigned; the first output
// slot may still be filled, and becomes `ans`.)
inline void checkOutputs(int nlhs, int most, const char* message) {
  if (nlhs > most) fail("nargout", message);
}

// Input `slot`, or null when the caller passed fewer inputs: for optional arguments.
inline const mxArray* argOrNull(int nrhs, const mxArray* prhs[], int slot) {
  return slot < nrhs ? prhs[slot] : nullptr;
}

// For log-space terms and other doubles read in place: other classes are refused rather than
// copied. Complex is accepted: only its real part is read. Sparse storage holds only nonzeros.
inline void requireFullDouble(const mxArray* a, const char* what) {
  if (mxIsSparse(a)) failf("sparse", "%s must be a full double array, not sparse", what);
  if (!mxIsDouble(a)) failf("class", "%s must be a double array, not of class %s", what, mxGetClassName(a));
}

// Real numeric or logical, not sparse: an array whose elements can be read by value.
// (A complex array's real part is what the MEX real-data access returns.)
inline bool isDenseNumeric(const mxArray* a) {
  return (mxIsNumeric(a) || mxIsLogical(a)) && !mxIsSparse(a);
}

// Refuses anything but a dense numeric or logical array, naming the argument.
inline void requireDenseNumeric(const mxArray* a, const char* what) {
  if (mxIsSparse(a)) failf("sparse", "%s must be a full (not sparse) numeric array", what);
  if (!isDenseNumeric(a)) failf("class", "%s must be a numeric array, not of class %s", what, mxGetClassName(a));
}

// Numbers read by value: a complex array's imaginary part would be dropped without a word.
inline void requireRealNumeric(const mxArray* a, const char* what) {
  requireDenseNumeric(a, what);
  if (mxIsComplex(a)) failf("complex", "%s must be real, not complex", what);
}

// Element i of data of class `id`, converted by value to double.
inline double valueOf(const void* d, mxClassID id, size_t i) {
  switch (id) {
    case mxDOUBLE_CLASS: return static_cast<const double*>(d)[i];
    case mxSINGLE_CLASS: return static_cast<const float*>(d)[i];
    case mxINT8_CLASS: return static_cast<const int8_t*>(d)[i];
    case mxUINT8_CLASS: return static_cast<const uint8_t*>(d)[i];
    case mxINT16_CLASS: return static_cast<const int16_t*>(d)[i];
    case mxUINT16_CLASS: return static_cast<const uint16_t*>(d)[i];
    case mxINT32_CLASS: return static_cast<const int32_t*>(d)[i];
    case mxUINT32_CLASS: return static_cast<const uint32_t*>(d)[i];
    case mxINT64_CLASS: return static_cast<double>(static_cast<const int64_t*>(d)[i]);
    case mxUINT64_CLASS: return static_cast<double>(static_cast<const uint64_t*>(d)[i]);
    case mxLOGICAL_CLASS: return static_cast<const mxLogical*>(d)[i] ? 1.0 : 0.0;
    default: fail("internal", "internal: valueAt on an array that is not numeric");
  }
}

// Element i of a dense numeric or logical array, converted by value to double.
inline double valueAt(const mxArray* a, size_t i) { return valueOf(mxGetData(a), mxGetClassID(a), i); }

// The same for loops over long arrays: the data and class are asked of the host once, not per
// element (each ask is a call into the host, several times the cost of the conversion).
class ValueReader {
 public:
  explicit ValueReader(const mxArray* a) : data_(mxGetData(a)), id_(mxGetClassID(a)) {}
  double operator[](size_t i) const { return valueOf(data_, id_, i); }

 private:
  const void* data_;
  mxClassID id_;
};

// The elements of a dense numeric or logical array as doubles: read in place when the class is
// double, otherwise converted by value into an owned copy. Check the class first
// (requireDenseNumeric); the copy is scratch that the host's unwinding frees on error.
class DoubleValues {
 public:
  explicit DoubleValues(const mxArray* a) : n_(mxGetNumberOfElements(a)) {
    if (mxGetClassID(a) == mxDOUBLE_CLASS) {
      p_ = mxGetPr(a);
    } else {
      copy_.resize(n_);
      for (size_t i = 0; i < n_; ++i) copy_[i] = valueAt(a, i);
      p_ = copy_.data();
    }
  }
  const double* data() const { return p_; }
  size_t size() const { return n_; }
  double operator[](size_t i) const { return p_[i]; }

 private:
  size_t n_;
  const double* p_ = nullptr;
  std::vector<double> copy_;
};

// The first element of a numeric argument by value; refuses an empty or non-numeric one.
inline double firstValue(const mxArray* a, const char* what) {
  requireDenseNumeric(a, what);
  if (mxIsEmpty(a)) failf("size", "%s must not be empty", what);
  return valueAt(a, 0);
}

// The one reader of an argument that stands for one number: a real numeric or logical array of
// exactly one element. A vector would leave all but its first element unread without a word, and
// a complex number its imaginary part.
inline double scalarValue(const mxArray* a, const char* what) {
  requireRealNumeric(a, what);
  if (mxGetNumberOfElements(a) != 1)
    failf("size", "%s must be one number, not an array of %zu x %zu", what, mxGetM(a), mxGetN(a));
  return valueAt(a, 0);
}

// The one reader of the node numbers in argument lists (children, parents, tests' pairs and
// sets, targets): v must be a node number 1..n, or 0 for none where `noneAllowed`; returns it
// 0-based (-1 for none). The refusal names the element what(row) of a list, or what(row,col) of
// a matrix when col > 0 (both 1-based).
inline int32_t nodeNumber(double v, int32_t n, bool noneAllowed, const char* what, size_t row,
                          size_t col) {
  if (!isWholeIn(v, noneAllowed ? 0.0 : 1.0, n)) {
    const char* none = noneAllowed ? " or 0 for none" : "";
    if (col > 0)
      failf("value", "%s(%zu,%zu) is %s; it must be a node number 1..%d%s", what, row, col,
            numberText(v).c_str(), n, none);
    failf("value", "%s(%zu) is %s; it must be a node number 1..%d%s", what, row,
          numberText(v).c_str(), n, none);
  }
  return static_cast<int32_t>(v) - 1;
}

// Sizes and counts the plug-ins hand to 32-bit index arithmetic, refused when they exceed it.
inline int32_t count32(size_t n, const char* what) {
  if (!fitsInt32(static_cast<uint64_t>(n)))
    failf("toolarge", "%s has %zu elements; at most 2147483647 are supported", what, n);
  return static_cast<int32_t>(n);
}
inline int32_t rows32(const mxArray* a, const char* what) { return count32(mxGetM(a), what); }
inline int32_t cols32(const mxArray* a, const char* what) { return count32(mxGetN(a), what); }
inline int32_t numel32(const mxArray* a, const char* what) {
  return count32(mxGetNumberOfElements(a), what);
}

}  // namespace dagk
