#pragma once
// Counts the heap allocations this thread makes while a counter lives.
// Under AddressSanitizer it listens through the sanitizer's allocation
// hooks; elsewhere through a replaced global operator new
// (AllocationCounter.cpp). Counters do not nest.
#include <cstddef>

namespace cvx::test {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    size_t count() const;
};

}  // namespace cvx::test
