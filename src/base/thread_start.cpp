// The hook that refuses thread starts.
#include "base/thread_start.h"

#include <atomic>

static std::atomic<int> refusals{0};

bool thread_start_refused() {
    for (int left = refusals.load(std::memory_order_relaxed);;) {
        if (left == 0) return false;
        if (left < 0) return true;
        if (refusals.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) return true;
    }
}

void refuse_thread_starts(int count) { refusals.store(count, std::memory_order_relaxed); }
