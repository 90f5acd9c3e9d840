// The worker threads and their spinning waits.
#include "base/workers.h"

#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include "base/thread_start.h"

namespace {

// Set on a thread while it runs a job: within a job there is one worker.
thread_local bool in_job = false;

constexpr int SPINS_BEFORE_YIELD = 2000;
constexpr int SPINS_BEFORE_SLEEP = 2100;

// Returns once value no longer holds old: spinning first, then yielding, and
// sleeping only when the wait is long, since most waits here are short.
template <typename T>
void await_change(const std::atomic<T>& value, T old) {
    for (int spins = 0; value.load(std::memory_order_acquire) == old; ++spins) {
        if (spins >= SPINS_BEFORE_SLEEP)
            value.wait(old, std::memory_order_acquire);
        else if (spins >= SPINS_BEFORE_YIELD)
            std::this_thread::yield();
    }
}

// Threads wait on a generation counter: a job is published by bumping it and
// every thread counts itself out in `pending` when its part is done.
class Pool {
public:
    ~Pool() { resize(1); }

    int count() const { return count_; }

    // The threads start with the first job that needs them, so that a
    // process that forks before its meshing (unscaled_probe.h) has no thread
    // that could hold a lock the child needs.
    void resize(int count) {
        if (count < 1) count = 1;
        if (count == count_) return;
        stop_threads();
        count_ = count;
    }

    // In a child made by fork the threads are not there: their handles are
    // let go of, never joined or destroyed, and the calling thread works alone.
    void forget_threads() {
        new std::vector<std::thread>(std::move(threads_));
        threads_.clear();
        count_ = 1;
    }

    // The workers whose thread could not start are run here in turn after
    // worker 0: the jobs do not depend on their order, so the bytes are the
    // same.
    void run(const std::function<void(int)>& job) {
        if (count_ == 1 || in_job) {
            job(0);
            return;
        }
        if (started() < count_) start_threads();
        const int started_workers = started();
        job_ = &job;
        pending_.store(started_workers - 1, std::memory_order_relaxed);
        generation_.fetch_add(1, std::memory_order_release);
        generation_.notify_all();
        in_job = true;
        job(0);
        for (int w = started_workers; w < count_; ++w) job(w);
        in_job = false;
        for (int left; (left = pending_.load(std::memory_order_acquire)) != 0;)
            await_change(pending_, left);
    }

private:
    // The calling thread and the pool's threads.
    int started() const { return static_cast<int>(threads_.size()) + 1; }

    // Starts the threads missing, in worker order; on a system that refuses
    // one (EAGAIN), the rest are tried again at the next run.
    void start_threads() {
        const unsigned start = generation_.load(std::memory_order_acquire);
        try {
            for (int w = started(); w < count_; ++w)
                threads_.push_back(start_thread([this, w, start] { serve(w, start); }));
        } catch (const std::system_error&) {
        }
    }

    void stop_threads() {
        if (threads_.empty()) return;
        stop_ = true;
        generation_.fetch_add(1, std::memory_order_release);
        generation_.notify_all();
        for (std::thread& t : threads_) t.join();
        threads_.clear();
        stop_ = false;
    }

    void serve(int w, unsigned seen) {
        for (;;) {
            await_change(generation_, seen);
            seen = generation_.load(std::memory_order_acquire);
            if (stop_) return;
            in_job = true;
            (*job_)(w);
            in_job = false;
            if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) pending_.notify_all();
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

void set_worker_count(int count) { pool().resize(count); }
int worker_count() { return in_job ? 1 : pool().count(); }
int pool_size() { return pool().count(); }
void run_on_workers(const std::function<void(int)>& job) { pool().run(job); }
void reset_workers() { pool().resize(1); }
void forget_workers_after_fork() { pool().forget_threads(); }
