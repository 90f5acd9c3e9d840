// A pool's records visited in stripes, one stripe per worker.
#pragma once
#include <cstdint>

#include "base/workers.h"

// Pools of this many records and more are worth visiting on every worker.
inline constexpr int32_t PARALLEL_RECORDS = 20000;
template <class Pool>
bool worth_sharing(const Pool& pool) {
    return pool.count() >= PARALLEL_RECORDS;
}
// Records of one part of work shared in parts (share_ranges); fewer records
// are one part.
inline constexpr int32_t RECORDS_PER_PART = 4096;

// Calls stripe(w, first, last) for every worker w with the pool indices
// first .. last - 1 of its stripe, at the same time, when `shared`; else once,
// as stripe(0, base, count), on this thread.
template <class Pool, class Stripe>
void for_each_stripe(const Pool& pool, bool shared, Stripe&& stripe) {
    const int32_t base = pool.base();
    const int32_t count = pool.count() - base;
    const int workers = shared ? worker_count() : 1;
    const auto run = [&](int w) {
        stripe(w, base + stripe_start(count, w, workers), base + stripe_start(count, w + 1, workers));
    };
    if (workers == 1)
        run(0);
    else
        run_on_workers(run);
}

// Calls visit(record, pool index) for every record of the pool: on every
// worker when `shared` (each takes one stripe, in order within it), else in
// pool order on this thread. visit must be safe to run on several threads.
template <class Pool, class Visit>
void for_each_in_stripes(const Pool& pool, bool shared, Visit&& visit) {
    for_each_stripe(pool, shared, [&](int, int32_t first, int32_t last) {
        int32_t index = first;
        pool.for_each_in(first, last, [&](auto& record) { visit(record, index++); });
    });
}
