// The sweep in pool order as a tree of tasks that workers share.
#include "improve/smoothing_schedule.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "base/workers.h"
#include "improve/smoothing.h"
#include "store/elems.h"
#include "store/nodes.h"
#include "store/split_ranges.h"

namespace {

using Item = SmoothingTask::Item;

// Ranges of fewer nodes are no tasks of their own: the task around them
// moves them, in pool order, as the sweep does. Handing them to other
// workers would cost more than moving them.
constexpr int32_t MIN_TASK_NODES = 2048;

// The tasks of the nested split ranges under a root over the whole pool,
// parents before children, each with its children in pool order.
void make_tasks(SmoothingSchedule& s) {
    const int32_t count = node_pool.count();
    s.tasks.push_back({{}, {}, 0, count, -1});
    std::vector<int32_t> open{0};
    for (const SplitRange& r : split_ranges) {
        if (r.end < 0 || r.end > count || r.end - r.start < MIN_TASK_NODES) continue;
        while (s.tasks[open.back()].end <= r.start) open.pop_back();
        // A range that would not nest is left out; the check below keeps the
        // schedule exact whatever ranges it is built from.
        if (r.start < s.tasks[open.back()].start || r.end > s.tasks[open.back()].end) continue;
        const int32_t t = static_cast<int32_t>(s.tasks.size());
        s.tasks.push_back({{}, {}, r.start, r.end, open.back()});
        s.tasks[open.back()].children.push_back(t);
        open.push_back(t);
    }
}

// Own runs and groups of adjacent children, in pool order; one_by_one gives
// each child a group of its own.
void fill_items(SmoothingSchedule& s, int32_t t, bool one_by_one) {
    SmoothingTask& task = s.tasks[t];
    task.items.clear();
    int32_t cursor = task.start;
    for (int32_t k = 0; k < static_cast<int32_t>(task.children.size()); ++k) {
        const SmoothingTask& child = s.tasks[task.children[k]];
        if (child.start > cursor) task.items.push_back({cursor, child.start, false});
        const bool joins = !one_by_one && child.start == cursor && !task.items.empty() &&
                           task.items.back().children;
        if (joins)
            task.items.back().last = k + 1;
        else
            task.items.push_back({k, k + 1, true});
        cursor = child.end;
    }
    if (task.end > cursor) task.items.push_back({cursor, task.end, false});
}

// Task of each pool index: the innermost task that moves it itself.
std::vector<int32_t> owners(const SmoothingSchedule& s) {
    std::vector<int32_t> owner(node_pool.count(), 0);
    for (size_t t = 0; t < s.tasks.size(); ++t)
        for (const Item& item : s.tasks[t].items)
            if (!item.children)
                std::fill(owner.begin() + item.first, owner.begin() + item.last, static_cast<int32_t>(t));
    return owner;
}

bool movable(const Node& n) { return !(n.flags & FIXED_FOR_SMOOTHING); }

// Marks, for every element edge between two movable nodes i < j whose task
// does not contain j, the smallest task containing both: the children that
// hold them must move one after the other. The workers take the elements in
// stripes; the marks do not depend on who sets them.
std::vector<char> joined_tasks(const SmoothingSchedule& s, const std::vector<int32_t>& owner) {
    const size_t n = s.tasks.size();
    std::unique_ptr<std::atomic<bool>[]> marks(new std::atomic<bool>[n]);
    for (size_t t = 0; t < n; ++t) marks[t].store(false, std::memory_order_relaxed);
    const int32_t elements = element_pool.count();
    const int workers = worker_count();
    run_on_workers([&](int w) {
        const int32_t first = stripe_start(elements, w, workers);
        const int32_t last = stripe_start(elements, w + 1, workers);
        NodePool::IndexHint hint;
        element_pool.for_each_in(first, last, [&](const Element& el) {
            if (el.flags & ELEM_DELETED) return;
            for (int k = 0; k < 4; ++k) {
                const Node* a = el.nodes[k];
                const Node* b = el.nodes[(k + 1) % 4];
                if (!a || !b || !movable(*a) || !movable(*b)) continue;
                int32_t i = node_pool.index_of(a, hint), j = node_pool.index_of(b, hint);
                if (i < 0 || j < 0) continue;
                if (i > j) std::swap(i, j);
                int32_t u = owner[i];
                if (j < s.tasks[u].end) continue;  // u is j's task or above it
                while (j >= s.tasks[u].end) u = s.tasks[u].parent;
                marks[u].store(true, std::memory_order_relaxed);
            }
        });
    });
    std::vector<char> joined(n);
    for (size_t t = 0; t < n; ++t) joined[t] = marks[t].load(std::memory_order_relaxed);
    return joined;
}

}  // namespace

SmoothingSchedule make_smoothing_schedule() {
    SmoothingSchedule s;
    make_tasks(s);
    for (size_t t = 0; t < s.tasks.size(); ++t) fill_items(s, static_cast<int32_t>(t), false);
    const std::vector<char> joined = joined_tasks(s, owners(s));
    for (size_t t = 0; t < s.tasks.size(); ++t)
        if (joined[t]) fill_items(s, static_cast<int32_t>(t), true);
    return s;
}

namespace {

constexpr int SPINS_BEFORE_YIELD = 1000;

// One sweep over a schedule. A task runs its items in order on one worker;
// at a group it hands all children but the first to the queue and goes on
// with the first. The worker that finishes the last child of a group goes on
// with the parent's next item.
class ScheduleRun {
public:
    ScheduleRun(const SmoothingSchedule& s, const std::function<void(int32_t, int32_t, int)>& move)
        : s_(s), move_(move), next_(s.tasks.size(), 0), pending_(new std::atomic<int32_t>[s.tasks.size()]) {}

    void work(int w) {
        if (w == 0) run(0, w);
        for (int32_t t; (t = take()) >= 0;) run(t, w);
    }

private:
    void run(int32_t t, int w) {
        for (;;) {
            const SmoothingTask& task = s_.tasks[t];
            bool descended = false;
            while (next_[t] < task.items.size()) {
                const Item& item = task.items[next_[t]++];
                if (!item.children) {
                    move_(item.first, item.last, w);
                    continue;
                }
                pending_[t].store(item.last - item.first, std::memory_order_relaxed);
                if (item.last - item.first > 1)
                    give(&task.children[item.first + 1], &task.children[item.last]);
                t = task.children[item.first];
                descended = true;
                break;
            }
            if (descended) continue;
            if (task.parent < 0) {
                done_.store(true, std::memory_order_release);
                return;
            }
            if (pending_[task.parent].fetch_sub(1, std::memory_order_acq_rel) != 1) return;
            t = task.parent;
        }
    }

    void give(const int32_t* first, const int32_t* last) {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.insert(queue_.end(), first, last);
        queued_.fetch_add(static_cast<int32_t>(last - first), std::memory_order_release);
    }

    // A task from the queue, or -1 once the root is done.
    int32_t take() {
        for (int spins = 0;; ++spins) {
            if (queued_.load(std::memory_order_acquire) > 0) {
                std::lock_guard<std::mutex> lock(mutex_);
                if (!queue_.empty()) {
                    const int32_t t = queue_.back();
                    queue_.pop_back();
                    queued_.fetch_sub(1, std::memory_order_relaxed);
                    return t;
                }
            }
            if (done_.load(std::memory_order_acquire)) return -1;
            if (spins >= SPINS_BEFORE_YIELD) std::this_thread::yield();
        }
    }

    const SmoothingSchedule& s_;
    const std::function<void(int32_t, int32_t, int)>& move_;
    std::vector<size_t> next_;
    std::unique_ptr<std::atomic<int32_t>[]> pending_;
    std::vector<int32_t> queue_;
    std::mutex mutex_;
    std::atomic<int32_t> queued_{0};
    std::atomic<bool> done_{false};
};

}  // namespace

bool moves_side_by_side(const SmoothingSchedule& schedule) {
    for (const SmoothingTask& task : schedule.tasks)
        for (const Item& item : task.items)
            if (item.children && item.last - item.first > 1) return true;
    return false;
}

void run_smoothing_schedule(const SmoothingSchedule& schedule,
                            const std::function<void(int32_t, int32_t, int)>& move) {
    ScheduleRun sweep(schedule, move);
    run_on_workers([&](int w) { sweep.work(w); });
}
