// Element numbering in pool order, and the list of live elements.
#pragma once
#include "improve/work_array.h"

// Gives every live element the numbers 1, 2, ... in pool order and sets
// live_element_count. Deleted elements keep their numbers.
void number_elements_in_pool_order();

// Fills list[0 .. live_element_count - 1] with the pool indices of the live
// elements in pool order; list[k] is the element numbered k + 1 by
// number_elements_in_pool_order.
void collect_live_elements(WorkArray& list);
