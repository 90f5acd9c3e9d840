// Nodes that no element uses.
#include "mesh/orphan_nodes.h"

#include "base/console.h"
#include "store/nodes.h"
#include "store/unit_scale.h"

static bool in_some_element(const Node& n) {
    for (int32_t i = 0; i < n.element_count; ++i)
        if (!(n.elements[i]->flags & ELEM_DELETED)) return true;
    return false;
}

uint32_t report_orphan_nodes() {
    uint32_t orphans = 0;
    for_each_live_node([&](const Node& n) {
        if (in_some_element(n)) return;
        console_printf(" ... Node %d in no element (%lf,%lf)\n", n.number, length_out(n.x), length_out(n.y));
        orphans += 1;
    });
    return orphans;
}
