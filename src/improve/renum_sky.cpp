// The Skyline stage: element numbering in recursive quadrant order.
#include "improve/renum_sky.h"

#include <vector>

#include "improve/element_numbering.h"
#include "improve/node_numbering.h"
#include "improve/work_array.h"
#include "store/elems.h"
#include "store/live_counts.h"
#include "store/nodes.h"

namespace {

// One list still to number: list[begin .. begin + count - 1] inside a box.
struct Quadrant {
    int32_t begin;
    int32_t count;
    double xmin, xmax, ymin, ymax;
};

enum { LOWER_LEFT, UPPER_LEFT, LOWER_RIGHT, UPPER_RIGHT };

// Pool indices stay below 2^28, so the quadrant of an entry can ride in the
// two top bits while a list is split.
constexpr int32_t QUADRANT_SHIFT = 28;
constexpr int32_t INDEX_MASK = (int32_t(1) << QUADRANT_SHIFT) - 1;
static_assert(int64_t(ElementPool::chunk_size) * 1000 <= INDEX_MASK + int64_t(1));

int quadrant_of(const Element& e, double gx, double gy) {
    double x = (e.nodes[0]->x + e.nodes[1]->x + e.nodes[2]->x + e.nodes[3]->x) / 4;
    double y = (e.nodes[0]->y + e.nodes[1]->y + e.nodes[2]->y + e.nodes[3]->y) / 4;
    if (x < gx) return y < gy ? LOWER_LEFT : UPPER_LEFT;
    return y < gy ? LOWER_RIGHT : UPPER_RIGHT;
}

Quadrant part_of(const Quadrant& q, int which, int32_t begin, int32_t count, double gx,
                 double gy) {
    bool right = which == LOWER_RIGHT || which == UPPER_RIGHT;
    bool upper = which == UPPER_LEFT || which == UPPER_RIGHT;
    return Quadrant{begin,
                    count,
                    right ? gx : q.xmin,
                    right ? q.xmax : gx,
                    upper ? gy : q.ymin,
                    upper ? q.ymax : gy};
}

// Whether every entry fell into one part whose box is q's own box: the
// midpoints lie on q's bounds (or are not numbers), so halving can no longer
// separate the centroids.
bool inseparable(const Quadrant& q, const int32_t sizes[4], double gx, double gy) {
    for (int k = 0; k < 4; ++k) {
        if (sizes[k] != q.count) continue;
        Quadrant part = part_of(q, k, q.begin, q.count, gx, gy);
        bool x_narrower = part.xmin > q.xmin || part.xmax < q.xmax;
        bool y_narrower = part.ymin > q.ymin || part.ymax < q.ymax;
        return !x_narrower && !y_narrower;
    }
    return false;
}

}  // namespace

void number_by_quadrants(int32_t* list, int32_t count, double xmin, double xmax, double ymin,
                         double ymax, int32_t& next) {
    if (count <= 0) return;
    WorkArray scratch(count);
    // Depth-first with an explicit stack: quadrants are pushed in reverse so
    // they come off lower-left first.
    std::vector<Quadrant> stack{Quadrant{0, count, xmin, xmax, ymin, ymax}};
    while (!stack.empty()) {
        Quadrant q = stack.back();
        stack.pop_back();
        int32_t* items = list + q.begin;
        if (q.count == 1) {
            element_pool.at(items[0]).number = next++;
            continue;
        }
        double gx = (q.xmin + q.xmax) / 2;
        double gy = (q.ymin + q.ymax) / 2;
        int32_t sizes[4] = {0, 0, 0, 0};
        for (int32_t i = 0; i < q.count; ++i) {
            int which = quadrant_of(element_pool.at(items[i]), gx, gy);
            sizes[which] += 1;
            items[i] |= which << QUADRANT_SHIFT;
        }
        if (inseparable(q, sizes, gx, gy)) {
            for (int32_t i = 0; i < q.count; ++i) {
                items[i] &= INDEX_MASK;
                element_pool.at(items[i]).number = next++;
            }
            continue;
        }
        // Stable split: each part keeps list order.
        int32_t starts[4];
        int32_t fill[4];
        int32_t at = 0;
        for (int k = 0; k < 4; ++k) {
            starts[k] = fill[k] = at;
            at += sizes[k];
        }
        for (int32_t i = 0; i < q.count; ++i) {
            int which = items[i] >> QUADRANT_SHIFT;
            scratch[fill[which]++] = items[i] & INDEX_MASK;
        }
        for (int32_t i = 0; i < q.count; ++i) items[i] = scratch[i];
        for (int k = 3; k >= 0; --k)
            if (sizes[k] > 0) stack.push_back(part_of(q, k, q.begin + starts[k], sizes[k], gx, gy));
    }
}

void renumber_skyline() {
    const NodeBox box = live_node_box();
    number_elements_in_pool_order();
    WorkArray list(live_element_count);
    collect_live_elements(list);
    int32_t next = 1;
    number_by_quadrants(list.data(), live_element_count, box.xmin, box.xmax, box.ymin, box.ymax, next);
    number_nodes_by_elements();
}
