// Element numbering in pool order, and the list of live elements.
#include "improve/element_numbering.h"

#include "store/elems.h"
#include "store/live_counts.h"

void number_elements_in_pool_order() {
    int32_t next = 0;
    for_each_live_element([&](Element& e) { e.number = ++next; });
    live_element_count = next;
}

void collect_live_elements(WorkArray& list) {
    int32_t k = 0;
    int32_t total = element_pool.count();
    for (int32_t i = 0; i < total; ++i)
        if (!(element_pool.at(i).flags & ELEM_DELETED)) list[k++] = i;
}
