// The element pool.
#include "store/elems.h"

#include "store/meshing_pools.h"

ElementPool element_pool;

Element* new_element() {
    ElementPool& pool = meshing_element_pool();
    Element* e = pool.take();
    // Read after take(), so that the count already includes this element.
    e->number = pool.count();
    return e;
}

void reset_elements() { element_pool.reset(); }
