// Orientation and nesting of the drawn loops; domains with holes become
// parts of today's kind.
#include "store/drawn_regions.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/console.h"
#include "base/error.h"
#include "store/blocks.h"
#include "store/drawn_nesting.h"
#include "store/geometry_ops.h"
#include "store/loop_shape.h"
#include "store/nodes.h"
#include "store/region_cuts.h"
#include "store/sides.h"

namespace {

bool is_arc(const ContourSide& s) { return s.kind == SIDE_ARC; }

// Runs d's loop the other way: side k of the new order is side n - 1 - k of
// the old, its ends swapped and its radius negated; the code of each side
// moves to the vertex that now starts it.
void reverse_loop(Domain& d) {
    uint32_t n = d.side_count;
    std::vector<uint32_t> codes(n);
    for (uint32_t k = 0; k < n; ++k) codes[k] = d.sides[k]->start->flags & NODE_CODE_MASK;
    for (uint32_t k = 0; k < n; ++k) {
        ContourSide& s = *d.sides[k];
        std::swap(s.start, s.end);
        s.radius = -s.radius;
        s.start->flags = (s.start->flags & ~NODE_CODE_MASK) | codes[k];
    }
    Node* v = d.first;
    do {
        std::swap(v->prev, v->next);
        v = v->next;
    } while (v != d.first);
    std::reverse(d.sides, d.sides + n);
}

// Whether a side of another domain has the same ends as s.
bool shared_with_another(const ContourSide& s) {
    for (uint32_t k = 0; k < domain_count(); ++k) {
        const Domain& d = domain_table[k];
        if (&d == s.domain) continue;
        for (uint32_t m = 0; m < d.side_count; ++m) {
            const ContourSide& t = *d.sides[m];
            if ((plane_coincide(*s.start, *t.end) && plane_coincide(*s.end, *t.start)) ||
                (plane_coincide(*s.start, *t.start) && plane_coincide(*s.end, *t.end)))
                return true;
        }
    }
    return false;
}

RegionCorner corner_of(const ContourSide& s) {
    bool splittable = !is_arc(s) && !s.interface && !shared_with_another(s);
    return RegionCorner{s.start, true, node_code(s.start->flags), is_arc(s), s.radius,
                        const_cast<ContourSide*>(&s), s.interface, splittable, s.cut};
}

CornerLoop corners_as_drawn(const Domain& d) {
    CornerLoop loop;
    for (uint32_t k = 0; k < d.side_count; ++k) loop.push_back(corner_of(*d.sides[k]));
    return loop;
}

// The loop run the other way, as the region around an inclusion sees it:
// new sides on copies of the vertices, with the codes of the drawn sides.
CornerLoop corners_reversed(const Domain& d) {
    CornerLoop loop;
    for (uint32_t k = d.side_count; k-- > 0;) {
        const ContourSide& s = *d.sides[k];
        loop.push_back(RegionCorner{s.end, false, node_code(s.start->flags), is_arc(s), -s.radius, nullptr, true, false, false});
    }
    return loop;
}

// Builds the part's loop into domain p: a vertex of the region's own loops
// is used the first time a part needs it and copied for every other use, an
// inclusion's always copied; a drawn side is used as it is.
void build_part(Domain& p, const CornerLoop& part, std::unordered_set<const Node*>& used) {
    std::size_t n = part.size();
    std::free(p.sides);
    p.sides = static_cast<ContourSide**>(std::calloc(n, sizeof(ContourSide*)));
    if (!p.sides) report_error(Message::AllocationFailed);
    std::vector<Node*> nodes(n);
    for (std::size_t k = 0; k < n; ++k) {
        Node* source = part[k].vertex;
        Node* v = source;
        if (!part[k].own || !used.insert(source).second) {
            v = new_node();
            int32_t number = v->number;
            *v = *source;
            v->number = number;
        }
        v->flags = (v->flags & ~NODE_CODE_MASK) | (part[k].code << 8);
        v->domain = &p;
        nodes[k] = v;
    }
    for (std::size_t k = 0; k < n; ++k) {
        Node* a = nodes[k];
        Node* b = nodes[(k + 1) % n];
        a->next = b;
        b->prev = a;
        ContourSide* s = part[k].side ? part[k].side : new_side();
        s->start = a;
        s->end = b;
        s->domain = &p;
        s->kind = part[k].arc ? SIDE_ARC : SIDE_LINE;
        s->radius = part[k].radius;
        s->interface = part[k].interface;
        s->cut = part[k].cut;
        p.sides[k] = s;
    }
    p.first = nodes[0];
    p.side_count = static_cast<uint32_t>(n);
}

}  // namespace

void orient_loops_and_place_holes() {
    uint32_t n = domain_count();
    std::vector<DrawnLoop> loops;
    for (uint32_t i = 0; i < n; ++i) loops.push_back(drawn_loop(domain_table[i]));
    double tolerance = nesting_tolerance(loops);
    assign_roles(loops, tolerance);

    bool nested = false;
    for (uint32_t i = 0; i < n; ++i) {
        if (loops[i].role != Role::Free) nested = true;
        if (loops[i].role == Role::Hole || !(loops[i].area < 0)) continue;
        reverse_loop(domain_table[i]);
        console_printf("  domain %u runs clockwise: meshed reversed\n", domain_table[i].number);
    }
    if (!nested) return;

    for (uint32_t i = 0; i < n; ++i)
        if (loops[i].role == Role::Inclusion)
            for (uint32_t k = 0; k < domain_table[i].side_count; ++k) domain_table[i].sides[k]->interface = true;
    std::unordered_set<const Node*> used;

    std::vector<Domain*> entries;
    for (uint32_t i = 0; i < n; ++i) {
        Domain& d = domain_table[i];
        if (loops[i].role == Role::Hole) continue;
        entries.push_back(&d);
        Region region{{}, {}};
        for (uint32_t c = 0; c < n; ++c) {
            if (loops[c].owner != static_cast<int>(i)) continue;
            const Domain& child = domain_table[c];
            region.holes.push_back(loops[c].role == Role::Hole ? corners_as_drawn(child) : corners_reversed(child));
        }
        if (region.holes.empty()) continue;
        region.outer = corners_as_drawn(d);
        std::vector<CornerLoop> parts;
        if (!cut_region(region, tolerance, parts))
            report_error(Message::NoSplitLine,
                         "  in domain " + std::to_string(d.number) + ": no straight cuts join its holes to its loop");
        Domain* more = new_domains(static_cast<uint32_t>(parts.size() - 1));
        for (std::size_t k = 0; k < parts.size(); ++k) {
            Domain& p = k == 0 ? d : more[k - 1];
            if (k > 0) {
                p.ops = d.ops;
                p.number = d.number;
                entries.push_back(&p);
            }
            build_part(p, parts[k], used);
        }
    }
    for (uint32_t i = 0; i < n; ++i) {
        if (loops[i].role != Role::Hole) continue;
        std::free(domain_table[i].sides);
        domain_table[i] = Domain{};
    }
    domain_table.entries = std::move(entries);
}
