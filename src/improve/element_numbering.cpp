// Element numbering in pool order, and the list of live elements.
#include "improve/element_numbering.h"

#include <vector>

#include "store/elems.h"
#include "store/live_counts.h"
#include "store/pool_stripes.h"

// Each worker counts the live elements of its stripe, then numbers them
// from the count of the stripes before it: the numbers of one pass in order.
void number_elements_in_pool_order() {
    const bool shared = worth_sharing(element_pool);
    std::vector<int32_t> before(static_cast<size_t>(shared ? worker_count() : 1) + 1, 0);
    for_each_stripe(element_pool, shared, [&](int w, int32_t first, int32_t last) {
        int32_t live = 0;
        element_pool.for_each_in(first, last, [&](const Element& e) { live += !(e.flags & ELEM_DELETED); });
        before[static_cast<size_t>(w) + 1] = live;
    });
    for (size_t w = 1; w < before.size(); ++w) before[w] += before[w - 1];
    for_each_stripe(element_pool, shared, [&](int w, int32_t first, int32_t last) {
        int32_t next = before[static_cast<size_t>(w)];
        element_pool.for_each_in(first, last, [&](Element& e) {
            if (!(e.flags & ELEM_DELETED)) e.number = ++next;
        });
    });
    live_element_count = before.back();
}

void collect_live_elements(WorkArray& list) {
    int32_t k = 0;
    int32_t total = element_pool.count();
    for (int32_t i = 0; i < total; ++i)
        if (!(element_pool.at(i).flags & ELEM_DELETED)) list[k++] = i;
}
