// Drawn sides split where other domains' vertices meet them.
#include "store/side_split.h"

#include <cstdlib>

#include "base/error.h"
#include "store/blocks.h"
#include "store/nodes.h"
#include "store/sides.h"

namespace {

// Makes the side s end at a new vertex at p of the given size and returns
// the side from there to s's old end.
ContourSide* split_at(ContourSide& s, const Point& p, double size) {
    Node& a = *s.start;
    Node& b = *s.end;
    Node* v = new_node();
    v->x = p.x;
    v->y = p.y;
    v->size = size;
    v->flags = a.flags;
    v->domain = a.domain;
    v->degree = 2;
    v->prev = &a;
    v->next = &b;
    a.next = v;
    b.prev = v;
    ContourSide* rest = new_side();
    *rest = s;
    rest->start = v;
    s.end = v;
    return rest;
}

// Gives domain d its new side table: splits[from, to) all belong to it.
void split_domain(Domain& d, const std::vector<SideSplit>& splits, std::size_t from, std::size_t to) {
    uint32_t count = d.side_count + static_cast<uint32_t>(to - from);
    auto** sides = static_cast<ContourSide**>(std::calloc(count, sizeof(ContourSide*)));
    if (!sides) report_error(Message::AllocationFailed);
    uint32_t placed = 0;
    std::size_t next = from;
    for (uint32_t k = 0; k < d.side_count; ++k) {
        ContourSide* s = d.sides[k];
        sides[placed++] = s;
        for (; next < to && splits[next].side.side == k; ++next) {
            s = split_at(*s, splits[next].at, splits[next].size);
            sides[placed++] = s;
        }
    }
    std::free(d.sides);
    d.sides = sides;
    d.side_count = count;
}

}  // namespace

void split_drawn_sides(const std::vector<SideSplit>& splits) {
    std::size_t from = 0;
    while (from < splits.size()) {
        std::size_t to = from;
        while (to < splits.size() && splits[to].side.domain == splits[from].side.domain) ++to;
        split_domain(domain_table[splits[from].side.domain], splits, from, to);
        from = to;
    }
}
