// The default renumber stage: numbering in pool order.
#include "improve/renum_std.h"

#include "improve/element_numbering.h"
#include "improve/node_numbering.h"

void renumber_standard() {
    number_elements_in_pool_order();
    number_nodes_by_elements();
}
