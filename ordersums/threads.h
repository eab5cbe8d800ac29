// How many threads an order-space kernel runs on.
#pragma once

namespace dagk {

// `requested` > 0 is taken as it is (tests and benchmarks pin it); 0 or less means the OpenMP
// default, which follows OMP_NUM_THREADS when the process was started with it.
int threadCount(int requested);

}  // namespace dagk
