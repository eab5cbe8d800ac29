// This process's place among the processes of an MPI job, and the few collective operations the
// package needs, over the real MPI library. Host-free: the plug-ins of mpi/, familyScores and
// ciTests call it. A shared library beside the modules, never unloaded, so that every plug-in
// sees one state: MPI is started once per process and finished once, at exit.
//
// Without a launcher (no mpirun or srun around the process), or in a build without MPI, the
// process is the only one: rank 0 of 1, and every collective is the identity. Every failure is
// thrown as Failure, with a message for the host's error routine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#define DAGK_MPI_EXPORT __attribute__((visibility("default")))

namespace dagk::mpi {

struct DAGK_MPI_EXPORT Failure : std::runtime_error {
  explicit Failure(const std::string& what) : std::runtime_error(what) {}
};

// What every collective throws, on every process alike, once a process joined it with a failure
// of its own (settle) in place of the call the others made: "process k of P failed: message".
struct DAGK_MPI_EXPORT ProcessFailed : Failure {
  ProcessFailed(int process, int count, const std::string& message)
      : Failure("process " + std::to_string(process) + " of " + std::to_string(count) +
                " failed: " + message),
        process(process), message(message) {}
  int process;
  std::string message;
};

// Most bytes of a failed process's message that reach the others.
constexpr size_t kMostFailureBytes = 4000;

// Whether this build holds MPI, and the Debian packages that bring it when it does not.
DAGK_MPI_EXPORT bool built();
constexpr const char* kInstallHint =
    "this build of dagkernels has no MPI: install Open MPI (Debian: apt-get install openmpi-bin "
    "libopenmpi-dev) and build it again";

// Whether the environment shows a launcher (Open MPI's mpirun, a PMI or PMIx launcher such as
// srun): only then is MPI started.
DAGK_MPI_EXPORT bool launched();

// Starts MPI once when launched (later calls do nothing); MPI is finished at the process's exit.
DAGK_MPI_EXPORT void start();
DAGK_MPI_EXPORT int rank();
DAGK_MPI_EXPORT int count();

// Every collective below starts with a word from each process that says whether it failed, so
// that a process that failed on its own (an error that others did not meet, caught by its
// caller) can join whatever collective the others wait in, and all of them stop: settle is that
// step alone. Every process calls it, with an empty `failure` where it did not fail; it returns
// the first process (rank) that failed, or -1, with how many failed and the first one's message.
DAGK_MPI_EXPORT int settle(const std::string& failure, int* failures, std::string* message);

DAGK_MPI_EXPORT void barrier();
// Every process ends with the root's n bytes.
DAGK_MPI_EXPORT void broadcast(void* bytes, size_t n, int root);
// Every process ends with the bytes of all, in rank order, and the byte count of each.
DAGK_MPI_EXPORT void gather(const void* mine, size_t n, std::vector<char>* all,
                            std::vector<uint64_t>* sizes);
// Element-wise sums over the processes, in place, on every process.
DAGK_MPI_EXPORT void sum(int64_t* values, size_t n);
DAGK_MPI_EXPORT void sum(uint64_t* values, size_t n);
DAGK_MPI_EXPORT void sum(double* values, size_t n);
DAGK_MPI_EXPORT void sum(float* values, size_t n);
// Throws, on every process alike, unless every process passed the same n words: the check that
// comes before a collective whose arguments must agree, so that a disagreement is an error on
// all of them rather than a hang or a wrong sum. `what` names the words in the message.
DAGK_MPI_EXPORT void agree(const int64_t* words, size_t n, const char* what);

// Sharded records: while on, familyScores and ciTests sum their counts over the processes, each
// of which holds its own block of the records. Returns the previous setting.
DAGK_MPI_EXPORT bool setShards(bool on);
DAGK_MPI_EXPORT bool shards();

}  // namespace dagk::mpi
