// A pool's records visited in stripes, one stripe per worker.
#pragma once
#include <cstdint>

#include "base/workers.h"

// Calls visit(record, pool index) for every record of the pool: on every
// worker when `shared` (each takes one stripe, in order within it), else in
// pool order on this thread. visit must be safe to run on several threads.
template <class Pool, class Visit>
void for_each_in_stripes(const Pool& pool, bool shared, Visit&& visit) {
    const int32_t base = pool.base();
    const int32_t count = pool.count() - base;
    const int workers = shared ? worker_count() : 1;
    const auto stripe = [&](int w) {
        int32_t index = base + stripe_start(count, w, workers);
        pool.for_each_in(index, base + stripe_start(count, w + 1, workers),
                         [&](auto& record) { visit(record, index++); });
    };
    if (workers == 1)
        stripe(0);
    else
        run_on_workers(stripe);
}
