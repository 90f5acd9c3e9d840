// The Renum stage: element numbering in breadth-first layers.
#include "improve/renum_fron.h"

#include "improve/element_numbering.h"
#include "improve/node_numbering.h"
#include "improve/work_array.h"
#include "store/elems.h"
#include "store/live_counts.h"

static constexpr int32_t UNASSIGNED = -1;

void renumber_frontal() {
    number_elements_in_pool_order();
    int32_t total = live_element_count;
    // Indices below are places in the pool-order list: temporary number - 1.
    WorkArray list(total);
    collect_live_elements(list);
    WorkArray new_number(total);
    // The fronts one after another: order[k] is the index given new number k.
    // Appending while the current front is read builds the next front behind
    // it, so the layers come out as in a layer-by-layer walk.
    WorkArray order(total);
    for (int32_t i = 0; i < total; ++i) new_number[i] = UNASSIGNED;

    int32_t next = 0;
    int32_t head = 0;
    int32_t unvisited = 0;  // every index before it has a new number
    while (next < total) {
        if (head == next) {
            // The front ran empty: start the next piece.
            while (new_number[unvisited] != UNASSIGNED) unvisited += 1;
            new_number[unvisited] = next;
            order[next++] = unvisited;
        }
        const Element& e = element_pool.at(list[order[head++]]);
        for (Node* corner : e.nodes) {
            for (int32_t j = 0; j < corner->element_count; ++j) {
                const Element* f = corner->elements[j];
                if (f->flags & ELEM_DELETED) continue;
                int32_t index = f->number - 1;
                if (new_number[index] != UNASSIGNED) continue;
                new_number[index] = next;
                order[next++] = index;
            }
        }
    }

    for (int32_t i = 0; i < total; ++i) element_pool.at(list[i]).number = new_number[i] + 1;
    number_nodes_by_elements();
}
