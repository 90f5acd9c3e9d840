// The shared job queue: first queued, first taken.
#include "base/job_queue.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "base/workers.h"

namespace {

// Spreads queued jobs over the pool's threads while worker 0 runs root. Each worker then stays in
// serve(), taking jobs until root_done is set and outstanding is zero; a thread inside root or a
// job can help through work_until() instead of blocking. The two queues share queue_mutex, while
// the counters are atomic. share_work() builds on this by queueing one entry per extra worker and
// running part 0 itself.
constexpr int SPINS_BEFORE_YIELD = 200;
constexpr int SPINS_BEFORE_SLEEP = 2000;

std::mutex queue_mutex;
std::deque<std::function<void()>> queue;
// Jobs taken only when `queue` is empty.
std::deque<std::function<void()>> later;
thread_local bool queueing_later = false;
// Jobs in `queue` and `later`: idle workers look here before they lock.
std::atomic<int> waiting{0};
// Queued plus running jobs.
std::atomic<int> outstanding{0};
std::atomic<bool> root_done{false};
// Bumped whenever an idle worker may have something to do: a job queued,
// root done, the last job finished.
std::atomic<unsigned> events{0};
thread_local bool inside = false;

bool take(std::function<void()>& job) {
    if (waiting.load(std::memory_order_acquire) == 0) return false;
    std::lock_guard<std::mutex> lock(queue_mutex);
    std::deque<std::function<void()>>& from = queue.empty() ? later : queue;
    if (from.empty()) return false;
    job = std::move(from.front());
    from.pop_front();
    waiting.fetch_sub(1, std::memory_order_relaxed);
    return true;
}

void signal() {
    events.fetch_add(1, std::memory_order_release);
    events.notify_all();
}

void run_one(std::function<void()>& job) {
    job();
    // Drops what the job captured before it is counted out, so run_with_jobs cannot return while
    // those captures still live.
    job = nullptr;
    // Jobs queued by this one were counted while it ran, so the count cannot reach zero between
    // parent and child.
    if (outstanding.fetch_sub(1, std::memory_order_acq_rel) == 1) signal();
}

// Takes jobs until root is done and none is left; spins a little when idle,
// then yields, then sleeps until the next event.
void serve() {
    std::function<void()> job;
    for (int spins = 0;;) {
        // Read before looking for work: if a job is queued after take() fails, events no longer
        // equals seen and the wait below returns at once instead of missing the wake-up.
        const unsigned seen = events.load(std::memory_order_acquire);
        if (take(job)) {
            run_one(job);
            spins = 0;
            continue;
        }
        if (root_done.load(std::memory_order_acquire) && outstanding.load(std::memory_order_acquire) == 0)
            return;
        if (++spins >= SPINS_BEFORE_SLEEP)
            events.wait(seen, std::memory_order_acquire);
        else if (spins >= SPINS_BEFORE_YIELD)
            std::this_thread::yield();
    }
}

}  // namespace

void run_with_jobs(const std::function<void()>& root) {
    std::exception_ptr failure;
    root_done.store(false, std::memory_order_relaxed);
    run_on_workers([&](int w) {
        inside = true;
        if (w == 0) {
            try {
                root();
            } catch (...) {
                // Held until the workers have drained the queue, since queued jobs still have to
                // finish before the caller sees the exception.
                failure = std::current_exception();
            }
            root_done.store(true, std::memory_order_release);
            signal();
        }
        serve();
        inside = false;
    });
    if (failure) std::rethrow_exception(failure);
}

bool jobs_running() { return inside; }

bool queue_later_on_this_thread(bool on) { return std::exchange(queueing_later, on); }

void queue_job(std::function<void()> job) {
    outstanding.fetch_add(1, std::memory_order_acq_rel);
    {
        std::lock_guard<std::mutex> lock(queue_mutex);
        (queueing_later ? later : queue).push_back(std::move(job));
        waiting.fetch_add(1, std::memory_order_release);
    }
    signal();
}

void work_until(const std::function<bool()>& done) {
    std::function<void()> job;
    for (int spins = 0; !done();) {
        if (take(job)) {
            run_one(job);
            spins = 0;
        } else if (++spins >= SPINS_BEFORE_YIELD) {
            // Yields but does not sleep, because done() may become true without any event being
            // signalled.
            std::this_thread::yield();
        }
    }
}

namespace {

// The parts of one share_work that queued jobs may still enter.
struct SharedWork {
    std::mutex mutex;
    bool closed = false;
    std::atomic<int> running{0};
    const std::function<void(int)>* job = nullptr;

    bool enter() {
        // The same mutex guards close(), so a part is either counted in running before the close
        // or turned away after it.
        std::lock_guard<std::mutex> lock(mutex);
        if (closed) return false;
        running.fetch_add(1, std::memory_order_relaxed);
        return true;
    }
    void close() {
        std::lock_guard<std::mutex> lock(mutex);
        closed = true;
    }
};

}  // namespace

int sharing_workers() { return inside ? pool_size() : worker_count(); }

void share_work(const std::function<void(int)>& job) {
    if (!inside) {
        run_on_workers(job);
        return;
    }
    auto shared = std::make_shared<SharedWork>();
    // Points at the caller's function, which need only live until share_work returns; a job that
    // starts later fails enter() and does not touch it.
    shared->job = &job;
    for (int w = 1; w < pool_size(); ++w)
        queue_job([shared, w] {
            if (!shared->enter()) return;
            (*shared->job)(w);
            shared->running.fetch_sub(1, std::memory_order_release);
        });
    job(0);
    // Closing precedes the wait, so running can only fall from here on.
    shared->close();
    for (int spins = 0; shared->running.load(std::memory_order_acquire) != 0;)
        if (++spins >= SPINS_BEFORE_YIELD) std::this_thread::yield();
}

void share_parts(int parts, const std::function<void(int)>& part) {
    if (parts <= 1 || sharing_workers() == 1) {
        for (int p = 0; p < parts; ++p) part(p);
        return;
    }
    std::atomic<int> next{0};
    share_work([&](int) {
        for (int p; (p = next.fetch_add(1, std::memory_order_relaxed)) < parts;) part(p);
    });
}

void share_ranges(int32_t count, int32_t size, const std::function<void(int32_t, int32_t)>& range) {
    const int parts = static_cast<int>((int64_t(count) + size - 1) / size);
    share_parts(parts, [&](int part) {
        const int32_t first = part * size;
        range(first, std::min(count, first + size));
    });
}
