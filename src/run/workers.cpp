/*
 * Runs one job at a time on a shared pool of threads, with the calling thread taking part as
 * worker 0. run_on_workers publishes the job, wakes workers 1 to count - 1, does part 0 itself and
 * returns once every part is done. Changing the count joins all the old threads and starts new
 * ones, so it must not happen during a job. The pool's job and count have no lock, so calls must
 * come from one thread at a time. SpinBarrier is separate from the pool and lets a fixed number of
 * threads wait for each other.
 */
#include "run/workers.h"

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int SPINS_BEFORE_YIELD = 2000;

// Threads wait on a generation counter: a job is published by bumping it and
// every thread counts itself out in `pending` when its part is done.
class Pool {
public:
    // Joins the threads before the vector is destroyed, because destroying a thread that is still
    // joinable terminates the program.
    ~Pool() { resize(1); }

    int count() const { return count_; }

    void resize(int count) {
        if (count < 1) count = 1;
        if (count == count_) return;
        // The flag is set before the generation is bumped, so a thread woken by the bump finds it
        // and leaves without touching the job.
        stop_ = true;
        generation_.fetch_add(1, std::memory_order_release);
        generation_.notify_all();
        for (std::thread& t : threads_) t.join();
        threads_.clear();
        stop_ = false;
        count_ = count;
        // Read before the threads start and passed to them. If start is 5 and a job raises the
        // generation to 6 before a new thread first looks, the thread still sees a change and
        // takes the job.
        const unsigned start = generation_.load(std::memory_order_acquire);
        for (int w = 1; w < count; ++w) threads_.emplace_back([this, w, start] { serve(w, start); });
    }

    void run(const std::function<void(int)>& job) {
        if (count_ == 1) {
            job(0);
            return;
        }
        // The job and the pending count must be in place before the generation changes; the
        // release there makes both visible to the workers. With four workers pending starts at 3,
        // as the caller is not counted. Only the job's address is kept, which is enough because
        // run waits for every part.
        job_ = &job;
        pending_.store(count_ - 1, std::memory_order_relaxed);
        generation_.fetch_add(1, std::memory_order_release);
        generation_.notify_all();
        job(0);
        for (int spins = 0;; ++spins) {
            int left = pending_.load(std::memory_order_acquire);
            if (left == 0) break;
            if (spins < SPINS)
                continue;
            // Sleeps only while the count still equals left, so a worker that finishes just before
            // this call causes no lost wake-up. The loop then reads the count again.
            pending_.wait(left, std::memory_order_acquire);
        }
    }

private:
    static constexpr int SPINS = 4000;

    void serve(int w, unsigned seen) {
        for (;;) {
            unsigned now = seen;
            for (int spins = 0; now == seen; ++spins) {
                if (spins >= SPINS) generation_.wait(seen, std::memory_order_acquire);
                now = generation_.load(std::memory_order_acquire);
            }
            seen = now;
            if (stop_) return;
            (*job_)(w);
            // Only the last worker to finish wakes the caller. The ordering makes the writes of
            // every part visible to the caller once it reads zero.
            if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) pending_.notify_one();
        }
    }

    int count_ = 1;
    std::vector<std::thread> threads_;
    const std::function<void(int)>* job_ = nullptr;
    std::atomic<unsigned> generation_{0};
    std::atomic<int> pending_{0};
    std::atomic<bool> stop_{false};
};

Pool& pool() {
    static Pool p;
    return p;
}

}  // namespace

void SpinBarrier::arrive_and_wait() {
    // The phase is read before counting down. Read afterwards, it could already be the advanced
    // one, and the thread would wait for a further round.
    const unsigned phase = phase_.load(std::memory_order_acquire);
    if (left_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        // The count is refilled before the phase moves on, since a released thread may arrive at
        // the barrier again at once.
        left_.store(count_, std::memory_order_relaxed);
        phase_.fetch_add(1, std::memory_order_release);
        return;
    }
    for (int spins = 0; phase_.load(std::memory_order_acquire) == phase; ++spins)
        if (spins >= SPINS_BEFORE_YIELD) std::this_thread::yield();
}

void set_worker_count(int count) { pool().resize(count); }
int worker_count() { return pool().count(); }
void run_on_workers(const std::function<void(int)>& job) { pool().run(job); }
void reset_workers() { pool().resize(1); }
