// A cosmetics rule's pass over a pool, its candidates found on every worker.
#pragma once
#include <cstdint>
#include <type_traits>
#include <vector>

#include "base/workers.h"
#include "store/pool_stripes.h"
#include "store/records.h"

// Pools this large have their records tested on every worker first:
// DEFAULT_RULE_PASS_MIN_RECORDS unless set. A tuning for tests.
inline constexpr int32_t DEFAULT_RULE_PASS_MIN_RECORDS = PARALLEL_RECORDS;
void set_rule_pass_min_records(int32_t count);
int32_t rule_pass_min_records();

// Runs visit(record, mark) for the records of the pool in pool order, with
// the same effect as visiting every record: visit changes the mesh only where
// test(record) holds at the time, and calls mark(r) for every record r whose
// test its change may have turned (see mark_elements_of). With several
// workers, test runs on all records at once before the pass, and only the
// records it accepted or a visit marked are visited; a record that is neither
// has the inputs of its test unchanged, so the visit would do nothing there.
// test reads only its record, its corners and their counts and flags.
template <class Pool, class Test, class Visit>
void rule_pass(Pool& pool, Test&& test, Visit&& visit) {
    using Record = std::remove_reference_t<decltype(pool.at(0))>;
    const int32_t base = pool.base();
    const int32_t count = pool.count() - base;
    const int workers = worker_count();
    if (workers == 1 || count < rule_pass_min_records()) {
        pool.for_each([&](Record& r) { visit(r, [](const Record*) {}); });
        return;
    }
    std::vector<uint8_t> check(static_cast<size_t>(count));
    for_each_in_stripes(pool, true, [&](Record& r, int32_t i) {
        check[static_cast<size_t>(i - base)] = test(r) ? 1 : 0;
    });
    typename Pool::IndexHint hint;
    const auto mark = [&](const Record* r) {
        const int32_t i = pool.index_of(r, hint);
        if (i >= 0) check[static_cast<size_t>(i - base)] = 1;
    };
    for (int32_t i = 0; i < count; ++i)
        if (check[static_cast<size_t>(i)]) visit(pool.at(base + i), mark);
}

// Marks every element listed at n: where a change touches n's counts, flags
// or list, or makes n a corner of an element, these are the elements whose
// tests read it (every live element is listed at each of its corners).
template <class Mark>
void mark_elements_of(const Node& n, Mark& mark) {
    for (int32_t i = 0; i < n.element_count; ++i) mark(n.elements[i]);
}
