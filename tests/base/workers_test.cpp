/*
 * Checks that run_on_workers calls its job once per worker index while the count grows and shrinks
 * between runs.
 */
#include "base/workers.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Workers, EveryJobIndexRunsOnceForEveryCount) {
    for (int count : {1, 3, 1, 4, 8, 2}) {
        set_worker_count(count);
        ASSERT_EQ(worker_count(), count);
        for (int round = 0; round < 50; ++round) {
            std::vector<int> calls(count, 0);
            // Each index has its own slot, so jobs share no counter.
            run_on_workers([&](int w) { calls[w] += 1; });
            EXPECT_EQ(calls, std::vector<int>(count, 1)) << count;
        }
    }
    reset_workers();
    EXPECT_EQ(worker_count(), 1);
}
