// RecordsApart: records made apart from the pools they are to join.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/job_queue.h"
#include "store/elems.h"
#include "store/meshing_pools.h"
#include "store/nodes.h"
#include "store/pool_stripes.h"
#include "store/split_ranges.h"

// Nodes, elements and split ranges made in pools of their own, numbered as
// if they followed what the pools they are to join held when they were
// opened, and handed over later in one piece, renumbered from where those
// pools stand then. Records never move: the pools adopt the chunks.
struct RecordsApart {
    std::unique_ptr<NodePool> nodes;
    std::unique_ptr<ElementPool> elements;
    std::vector<SplitRange> ranges;
    int32_t node_base = 0;
    int32_t element_base = 0;

    // Fresh pools whose first records have these indices.
    void open(int32_t first_node, int32_t first_element);
    // The pools to mesh into (set_meshing_pools).
    MeshingPools meshing();
    // Whether the records fit after what these pools hold: all of them, or
    // those before the pool indices nodes_end and elements_end.
    bool fit(const NodePool& to_nodes, const ElementPool& to_elements) const;
    bool fit(const NodePool& to_nodes, const ElementPool& to_elements, int32_t nodes_end,
             int32_t elements_end) const;
    // Renumbers every record from where the pools stand, lets fix_node and
    // fix_element see it, and appends the records and split ranges to them.
    template <typename FixNode, typename FixElement>
    void commit(NodePool& to_nodes, ElementPool& to_elements, std::vector<SplitRange>& to_ranges,
                FixNode&& fix_node, FixElement&& fix_element) {
        const int32_t node_shift = to_nodes.count() - node_base;
        const int32_t element_shift = to_elements.count() - element_base;
        // Each record's changes are its own, so the workers share them.
        const NodePool& from_nodes = *nodes;
        share_ranges(from_nodes.count() - node_base, RECORDS_PER_PART, [&](int32_t first, int32_t last) {
            from_nodes.for_each_in(node_base + first, node_base + last, [&](Node& n) {
                n.number += node_shift;
                fix_node(n);
            });
        });
        const ElementPool& from_elements = *elements;
        share_ranges(from_elements.count() - element_base, RECORDS_PER_PART, [&](int32_t first, int32_t last) {
            from_elements.for_each_in(element_base + first, element_base + last, [&](Element& e) {
                e.number += element_shift;
                fix_element(e);
            });
        });
        for (SplitRange r : ranges) to_ranges.push_back({r.start + node_shift, r.end + node_shift});
        to_nodes.adopt(*nodes);
        to_elements.adopt(*elements);
    }
    // Frees the records not handed over, with their nodes' element lists.
    void discard();
    // Frees those from the pool indices nodes_end and elements_end on, and
    // the split ranges from ranges_end on.
    void truncate(int32_t nodes_end, int32_t elements_end, std::size_t ranges_end);
};
