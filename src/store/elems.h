// The element pool: new elements and visits of the live ones.
#pragma once
#include "store/pool.h"
#include "store/records.h"

using ElementPool = Pool<Element, 100000, 1000, Message::NoRoomForElements>;
extern ElementPool element_pool;

// A zero-filled element from the meshing pool (store/meshing_pools.h),
// numbered with its new count.
Element* new_element();

// Visits every element without ELEM_DELETED in pool order.
template <typename F>
void for_each_live_element(F&& visit) {
    element_pool.for_each([&](Element& e) {
        if (!(e.flags & ELEM_DELETED)) visit(e);
    });
}

void reset_elements();
