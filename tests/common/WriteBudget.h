#pragma once
// A full disk for the span of a test: the store's atomic writes fail with
// ENOSPC once the budget is spent.
#include <cstdint>

#include "platform/os/Files.h"

namespace cvx::test {

class ScopedWriteBudget {
public:
    explicit ScopedWriteBudget(uint64_t bytes) { SetWriteBudgetForTesting(bytes); }
    ~ScopedWriteBudget() { SetWriteBudgetForTesting(std::nullopt); }
    ScopedWriteBudget(const ScopedWriteBudget&) = delete;
    ScopedWriteBudget& operator=(const ScopedWriteBudget&) = delete;
};

}  // namespace cvx::test
