#include "base/workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

TEST(Workers, EveryJobIndexRunsOnceForEveryCount) {
    for (int count : {1, 3, 1, 4, 8, 2}) {
        set_worker_count(count);
        ASSERT_EQ(worker_count(), count);
        for (int round = 0; round < 50; ++round) {
            std::vector<int> calls(count, 0);
            run_on_workers([&](int w) { calls[w] += 1; });
            EXPECT_EQ(calls, std::vector<int>(count, 1)) << count;
        }
    }
    reset_workers();
    EXPECT_EQ(worker_count(), 1);
}

TEST(Workers, BarrierHoldsEveryWorkerUntilAllHaveArrived) {
    set_worker_count(4);
    std::atomic<int> arrived{0};
    std::atomic<bool> early{false};
    SpinBarrier barrier(4);
    run_on_workers([&](int) {
        for (int round = 1; round <= 200; ++round) {
            arrived.fetch_add(1);
            barrier.arrive_and_wait();
            if (arrived.load() < 4 * round) early = true;
            barrier.arrive_and_wait();
        }
    });
    EXPECT_FALSE(early.load());
    EXPECT_EQ(arrived.load(), 800);
    reset_workers();
}
