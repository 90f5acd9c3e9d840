// The hook that refuses thread starts.
#include "base/thread_start.h"

#include <atomic>

// Starts still allowed; negative: no refusal at all.
static std::atomic<int> allowed_starts{-1};

bool thread_start_refused() {
    for (int left = allowed_starts.load(std::memory_order_relaxed);;) {
        if (left < 0) return false;
        if (left == 0) return true;
        if (allowed_starts.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) return false;
    }
}

void refuse_thread_starts_after(int allowed) { allowed_starts.store(allowed, std::memory_order_relaxed); }
