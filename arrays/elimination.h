// Exact inference on a discrete Bayesian network by variable elimination, for one assignment of
// evidence: the joint posterior of a few target variables and the log probability of the
// evidence. Host-free: plain arrays and 32-bit counts.
#pragma once

#include <cstdint>
#include <vector>

namespace dagk {

// The network and the question. Node numbers, states and parents are 0-based.
struct EliminationInput {
  int32_t n = 0;
  const int32_t* arity = nullptr;        // n numbers of states
  const int32_t* parentStart = nullptr;  // n + 1 offsets into parentList
  const int32_t* parentList = nullptr;   // each node's parents in increasing order
  const double* const* tables = nullptr; // n tables, dims [own states, parents' states...],
                                         // first dimension fastest
  const int32_t* evidence = nullptr;     // n: -1 where not observed, else the observed state
  const int32_t* target = nullptr;       // increasing, none observed
  int32_t nTarget = 0;
};

// What planElimination decides before any table is made: the variables that matter (the
// targets, the observed ones and their ancestors; the rest are barren and sum to one), the order
// in which the unobserved ones that are not targets are summed out, and the number of entries of
// the largest table that order makes.
struct EliminationPlan {
  std::vector<char> relevant;
  std::vector<int32_t> order;
  double largest = 0;  // entries; may exceed 2^31 (then the caller refuses)
};

// Greedy min-fill order (ties to the smallest cluster, then the lowest node number) over the
// interaction graph of the relevant tables once the observed variables are sliced out.
EliminationPlan planElimination(const EliminationInput& in);

// Bytes a run of the plan takes at most: the tables sliced by the evidence (at most the relevant
// tables' own entries), the largest product twice (it and the messages waiting beside it) and
// the joint of the targets twice (its unit table and the final product); saturates at
// UINT64_MAX. The entry unit sizes a run by it through the memory policy.
uint64_t eliminationBytes(const EliminationInput& in, const EliminationPlan& plan);

// Runs a plan whose largest table the caller accepted. joint receives prod(arity(target))
// entries, the lowest-numbered target fastest, summing to 1; the result is log P(evidence)
// (0 when nothing is observed),
// -infinity when the evidence is impossible (joint is then all zeros). Tables and messages are
// kept as logs, so that any evidence whose log probability is a finite double is answered.
// Calls interruptPoint() between eliminations.
double runElimination(const EliminationInput& in, const EliminationPlan& plan, double* joint);

}  // namespace dagk
