#pragma once
// Counts the allocations of the binary it is linked into: CountingAllocator.cpp replaces the
// global operator new. Link it only into the allocation tests and the benchmarks (and not
// under the sanitizers, which bring their own allocator).
#include <cstddef>

namespace eng::test {

// Starts counting from zero / stops; the count of allocations since the start.
void startCountingAllocations();
long long stopCountingAllocations();

// Allocations made while `f` runs.
template <class F> long long allocationsDuring(F&& f) {
    startCountingAllocations();
    f();
    return stopCountingAllocations();
}

} // namespace eng::test
