// Nodes that no element uses.
#include "mesh/orphan_nodes.h"

#include <cstdint>
#include <vector>

#include "base/console.h"
#include "store/nodes.h"
#include "store/pool_stripes.h"
#include "store/unit_scale.h"

static bool in_some_element(const Node& n) {
    for (int32_t i = 0; i < n.element_count; ++i)
        if (!(n.elements[i]->flags & ELEM_DELETED)) return true;
    return false;
}

// Workers find the orphans; they are reported in pool order.
uint32_t report_orphan_nodes() {
    std::vector<uint8_t> orphan(static_cast<size_t>(node_pool.count()));
    for_each_in_stripes(node_pool, worth_sharing(node_pool), [&](const Node& n, int32_t i) {
        orphan[static_cast<size_t>(i)] = !(n.flags & NODE_DELETED) && !in_some_element(n);
    });
    uint32_t orphans = 0;
    for (int32_t i = 0; i < node_pool.count(); ++i) {
        if (!orphan[static_cast<size_t>(i)]) continue;
        const Node& n = node_pool.at(i);
        console_printf(" ... Node %d in no element (%lf,%lf)\n", n.number, length_out(n.x), length_out(n.y));
        orphans += 1;
    }
    return orphans;
}
