// MPI started once per process, finished at its exit, and the collectives of process.h.
#include "mpi/process.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#ifdef DAGK_HAVE_MPI
#define OMPI_SKIP_MPICXX 1
#define MPICH_SKIP_MPICXX 1
#include <dlfcn.h>
#include <mpi.h>
#endif

namespace dagk::mpi {

namespace {

bool gShards = false;

// Environment variables that a launcher sets in every process it starts: Open MPI's mpirun, a
// PMI launcher (MPICH's Hydra, srun --mpi=pmi2), a PMIx one (srun --mpi=pmix, PRRTE).
constexpr const char* kLauncherVariables[] = {"OMPI_COMM_WORLD_SIZE", "PMI_SIZE", "PMI_RANK",
                                              "PMIX_RANK"};

#ifdef DAGK_HAVE_MPI

bool gStarted = false;
int gRank = 0;
int gCount = 1;

// MPI counts are int: larger transfers go in pieces of this many elements.
constexpr size_t kPiece = size_t{1} << 30;

[[noreturn]] void failCode(const char* what, int code) {
  char text[MPI_MAX_ERROR_STRING] = {0};
  int len = 0;
  if (MPI_Error_string(code, text, &len) != MPI_SUCCESS) std::strcpy(text, "unknown error");
  throw Failure(std::string("MPI ") + what + " failed: " + text);
}

void check(int code, const char* what) {
  if (code != MPI_SUCCESS) failCode(what, code);
}

// At exit: a process that ends normally finishes MPI (which waits for the others to finish
// too); one that ends with an error aborts the whole job, so that the others, which may be
// waiting for it in a collective, end at once instead of hanging there. glibc's on_exit hands
// the handler the exit status, which atexit does not.
void finish(int status, void*) {
  int done = 0;
  MPI_Finalized(&done);
  if (done) return;
  if (status != 0) MPI_Abort(MPI_COMM_WORLD, status);
  MPI_Finalize();
}

// The first step of every collective: throws ProcessFailed where a process joined it with a
// failure.
void settled() {
  int failures = 0;
  std::string message;
  const int first = settle(std::string(), &failures, &message);
  if (first >= 0) throw ProcessFailed(first, gCount, message);
}

template <class T>
void sumOf(T* values, size_t n, MPI_Datatype type) {
  start();
  if (gCount == 1) return;
  settled();
  for (size_t from = 0; from < n; from += kPiece) {
    const int len = static_cast<int>(std::min(kPiece, n - from));
    check(MPI_Allreduce(MPI_IN_PLACE, values + from, len, type, MPI_SUM, MPI_COMM_WORLD), "sum");
  }
}

#endif

}  // namespace

bool built() {
#ifdef DAGK_HAVE_MPI
  return true;
#else
  return false;
#endif
}

bool launched() {
  for (const char* name : kLauncherVariables)
    if (std::getenv(name) != nullptr) return true;
  return false;
}

#ifdef DAGK_HAVE_MPI

void start() {
  if (gStarted) return;
  int already = 0;
  MPI_Initialized(&already);
  if (!already) {
    if (!launched()) {
      gStarted = true;
      return;
    }
    // The host loads a plug-in and the libraries it needs with their symbols local to it, but
    // MPI loads components of its own (Open MPI's mca_*.so) that look for the library's symbols
    // globally: loaded again with RTLD_GLOBAL (already there, so RTLD_NOLOAD), its symbols are.
    Dl_info where;
    if (dladdr(reinterpret_cast<void*>(&MPI_Init), &where) != 0 && where.dli_fname != nullptr)
      dlopen(where.dli_fname, RTLD_NOW | RTLD_GLOBAL | RTLD_NOLOAD);
    if (MPI_Init(nullptr, nullptr) != MPI_SUCCESS) throw Failure("MPI_Init failed");
    on_exit(finish, nullptr);
  }
  MPI_Comm_set_errhandler(MPI_COMM_WORLD, MPI_ERRORS_RETURN);
  check(MPI_Comm_rank(MPI_COMM_WORLD, &gRank), "rank");
  check(MPI_Comm_size(MPI_COMM_WORLD, &gCount), "size");
  gStarted = true;
}

int rank() {
  start();
  return gRank;
}

int settle(const std::string& failure, int* failures, std::string* message) {
  start();
  const bool failed = !failure.empty();
  *failures = failed ? 1 : 0;
  message->clear();
  if (gCount == 1) {
    if (failed) *message = failure.substr(0, kMostFailureBytes);
    return failed ? 0 : -1;
  }
  // The lowest rank that failed (gCount where none did), then, only when one did (which every
  // process sees alike), how many and the first one's message.
  int first = failed ? gRank : gCount;
  check(MPI_Allreduce(MPI_IN_PLACE, &first, 1, MPI_INT, MPI_MIN, MPI_COMM_WORLD), "settle");
  if (first == gCount) return -1;
  check(MPI_Allreduce(MPI_IN_PLACE, failures, 1, MPI_INT, MPI_SUM, MPI_COMM_WORLD), "settle");
  int length = gRank == first ? static_cast<int>(std::min(failure.size(), kMostFailureBytes)) : 0;
  check(MPI_Bcast(&length, 1, MPI_INT, first, MPI_COMM_WORLD), "settle");
  std::vector<char> text(static_cast<size_t>(length) + 1, 0);
  if (gRank == first) std::memcpy(text.data(), failure.data(), static_cast<size_t>(length));
  check(MPI_Bcast(text.data(), length, MPI_CHAR, first, MPI_COMM_WORLD), "settle");
  message->assign(text.data(), static_cast<size_t>(length));
  return first;
}

int count() {
  start();
  return gCount;
}

void barrier() {
  start();
  if (gCount == 1) return;
  settled();
  check(MPI_Barrier(MPI_COMM_WORLD), "barrier");
}

void broadcast(void* bytes, size_t n, int root) {
  start();
  if (root < 0 || root >= gCount)
    throw Failure("root " + std::to_string(root) + " is not a rank of the " +
                  std::to_string(gCount) + " processes");
  if (gCount == 1) return;
  settled();
  char* p = static_cast<char*>(bytes);
  for (size_t from = 0; from < n; from += kPiece) {
    const int len = static_cast<int>(std::min(kPiece, n - from));
    check(MPI_Bcast(p + from, len, MPI_BYTE, root, MPI_COMM_WORLD), "broadcast");
  }
}

void gather(const void* mine, size_t n, std::vector<char>* all, std::vector<uint64_t>* sizes) {
  start();
  sizes->assign(static_cast<size_t>(gCount), 0);
  const uint64_t own = n;
  if (gCount == 1) {
    (*sizes)[0] = own;
    all->assign(static_cast<const char*>(mine), static_cast<const char*>(mine) + n);
    return;
  }
  settled();
  check(MPI_Allgather(&own, 1, MPI_UINT64_T, sizes->data(), 1, MPI_UINT64_T, MPI_COMM_WORLD),
        "gather");
  uint64_t total = 0;
  for (uint64_t s : *sizes) total += s;
  // Every process sees the same sizes, so every one refuses alike.
  if (total > static_cast<uint64_t>(INT_MAX))
    throw Failure("the arrays gathered take " + std::to_string(total) +
                  " bytes; at most 2^31 - 1 bytes can be gathered in one call");
  std::vector<int> counts(static_cast<size_t>(gCount)), offsets(static_cast<size_t>(gCount));
  int at = 0;
  for (int r = 0; r < gCount; ++r) {
    counts[r] = static_cast<int>((*sizes)[r]);
    offsets[r] = at;
    at += counts[r];
  }
  all->assign(static_cast<size_t>(total), 0);
  check(MPI_Allgatherv(mine, static_cast<int>(n), MPI_BYTE, all->data(), counts.data(),
                       offsets.data(), MPI_BYTE, MPI_COMM_WORLD),
        "gather");
}

void sum(int64_t* values, size_t n) { sumOf(values, n, MPI_INT64_T); }
void sum(uint64_t* values, size_t n) { sumOf(values, n, MPI_UINT64_T); }
void sum(double* values, size_t n) { sumOf(values, n, MPI_DOUBLE); }
void sum(float* values, size_t n) { sumOf(values, n, MPI_FLOAT); }

void agree(const int64_t* words, size_t n, const char* what) {
  start();
  if (gCount == 1) return;
  settled();
  // The count first, so that the words themselves are only compared when it agrees.
  int64_t least = static_cast<int64_t>(n), most = least;
  check(MPI_Allreduce(MPI_IN_PLACE, &least, 1, MPI_INT64_T, MPI_MIN, MPI_COMM_WORLD), "agree");
  check(MPI_Allreduce(MPI_IN_PLACE, &most, 1, MPI_INT64_T, MPI_MAX, MPI_COMM_WORLD), "agree");
  bool same = least == most;
  if (same && n > 0) {
    std::vector<int64_t> low(words, words + n), high(words, words + n);
    check(MPI_Allreduce(MPI_IN_PLACE, low.data(), static_cast<int>(n), MPI_INT64_T, MPI_MIN,
                        MPI_COMM_WORLD),
          "agree");
    check(MPI_Allreduce(MPI_IN_PLACE, high.data(), static_cast<int>(n), MPI_INT64_T, MPI_MAX,
                        MPI_COMM_WORLD),
          "agree");
    same = low == high;
  }
  if (!same)
    throw Failure(std::string("the ") + std::to_string(gCount) +
                  " processes did not all pass the same " + what +
                  ": every process must make the same calls");
}

#else

void start() {}
int rank() { return 0; }
int settle(const std::string& failure, int* failures, std::string* message) {
  *failures = failure.empty() ? 0 : 1;
  *message = failure.substr(0, kMostFailureBytes);
  return failure.empty() ? -1 : 0;
}
int count() { return 1; }
void barrier() {}
void broadcast(void*, size_t, int root) {
  if (root != 0) throw Failure("root " + std::to_string(root) + " is not a rank of the 1 process");
}
void gather(const void* mine, size_t n, std::vector<char>* all, std::vector<uint64_t>* sizes) {
  sizes->assign(1, n);
  all->assign(static_cast<const char*>(mine), static_cast<const char*>(mine) + n);
}
void sum(int64_t*, size_t) {}
void sum(uint64_t*, size_t) {}
void sum(double*, size_t) {}
void sum(float*, size_t) {}
void agree(const int64_t*, size_t, const char*) {}

#endif

bool setShards(bool on) {
  const bool before = gShards;
  gShards = on;
  return before;
}

bool shards() { return gShards; }

}  // namespace dagk::mpi
