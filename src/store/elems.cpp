// The element pool.
#include "store/elems.h"

ElementPool element_pool;

Element* new_element() {
    Element* e = element_pool.take();
    e->number = element_pool.count();
    return e;
}

void reset_elements() { element_pool.reset(); }
