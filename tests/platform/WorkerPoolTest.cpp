/*
 * Checks the worker pool from the caller's side. ParallelFor must run each index once and return,
 * or rethrow, only when all pieces are done, so its counts can be read at once. RunInBackground
 * returns without such a wait, so its test has to poll. Counters are atomic because pieces may run
 * on several threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <stdexcept>
#include <vector>

#include "platform/core/WorkerPool.h"

namespace cvx {

TEST(WorkerPool, RunsEveryPieceOnceAndRethrowsAfterAllFinished) {
    EXPECT_GE(WorkerCount(), 1u);
    for (size_t count : {0u, 1u, 7u, 1000u}) {
        std::vector<std::atomic<int>> hits(count);
        ParallelFor(count, [&](size_t i) { hits[i].fetch_add(1); });
        for (size_t i = 0; i < count; ++i) ASSERT_EQ(hits[i].load(), 1) << count << " " << i;
    }
    std::atomic<int> ran{0};
    EXPECT_THROW(ParallelFor(64,
                             [&](size_t i) {
                                 // Counted before the throw, so piece 5 is included in the 64
                                 // expected below.
                                 ran.fetch_add(1);
                                 if (i == 5) throw std::runtime_error("piece failed");
                             }),
                 std::runtime_error);
    EXPECT_EQ(ran.load(), 64);
    // A call from inside a piece runs serially instead of waiting on itself.
    std::atomic<int> inner{0};
    ParallelFor(8, [&](size_t) { ParallelFor(4, [&](size_t) { inner.fetch_add(1); }); });
    EXPECT_EQ(inner.load(), 32);
}

}  // namespace cvx

namespace cvx {

TEST(WorkerPool, BackgroundTasksRunOffTheCallerWhileParallelForStillWorks) {
    std::atomic<int> done{0};
    std::atomic<bool> offCaller{false};
    const auto caller = std::this_thread::get_id();
    for (int i = 0; i < 8; ++i)
        RunInBackground([&] {
            if (std::this_thread::get_id() != caller) offCaller = true;
            done.fetch_add(1);
        });
    // A ParallelFor in between is not held up by the queued tasks.
    std::atomic<int> pieces{0};
    ParallelFor(64, [&](size_t) { pieces.fetch_add(1); });
    EXPECT_EQ(pieces.load(), 64);
    // Ends as soon as all eight tasks are counted, and gives up after 2000 sleeps of at least 1
    // ms, about two seconds.
    for (int i = 0; i < 2000 && done.load() < 8; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(done.load(), 8);
    // With a single worker there is no other thread, so the tasks are expected on the caller
    // itself.
    EXPECT_EQ(offCaller.load(), WorkerCount() > 1);
}

}  // namespace cvx
