// Worker threads for order-independent work.
#pragma once
#include <cstdint>
#include <functional>

// A small pool of threads for work that is independent of its order. The
// calling thread takes part, so a count of 1 starts no thread; the others
// start with the first run_on_workers.
void set_worker_count(int count);
int worker_count();
// The pool's own count, also within a job.
int pool_size();

// Where worker w's share of count items begins when workers take equal
// stripes in order: w takes stripe_start(count, w, workers) up to
// stripe_start(count, w + 1, workers).
inline int32_t stripe_start(int32_t count, int w, int workers) {
    return static_cast<int32_t>(int64_t(count) * w / workers);
}

// Runs job(w) for w = 0 .. worker_count() - 1 at the same time, w = 0 on the
// calling thread, and returns when every call has returned. A job only
// reads what the other jobs may write to nothing but their own results.
// Within a job, worker_count() is 1 and run_on_workers runs job(0) alone.
void run_on_workers(const std::function<void(int)>& job);

// Back to one thread (the pool's threads end).
void reset_workers();

// In a child process made by fork, where only the calling thread exists:
// one thread from now on, without waiting for the pool's threads.
void forget_workers_after_fork();
