#include "base/workers.h"

#include "base/thread_start.h"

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

// A pool whose threads cannot all start still runs every index once: the
// calling thread takes the shares of those that did not start, and the
// missing ones are tried again at the next run.
TEST(Workers, ThreadsThatCannotStartLeaveTheirShareToTheCallingThread) {
    for (int allowed : {0, 1, 3}) {
        reset_workers();
        set_worker_count(6);
        refuse_thread_starts_after(allowed);
        for (int round = 0; round < 20; ++round) {
            std::vector<int> calls(6, 0);
            run_on_workers([&](int w) { calls[w] += 1; });
            EXPECT_EQ(calls, std::vector<int>(6, 1)) << allowed;
            EXPECT_EQ(worker_count(), 6);
            if (round == 9) refuse_thread_starts_after(-1);
        }
    }
    reset_workers();
}
