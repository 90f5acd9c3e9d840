// Side discretization: lengths, even counts, shared sides folded, boundary nodes placed.
#include "store/contour.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <new>

#include "base/error.h"
#include "store/blocks.h"
#include "store/coded_edges.h"
#include "store/coincident_chords.h"
#include "store/element_estimate.h"
#include "store/nearly_straight_arc.h"
#include "store/node_class.h"
#include "store/nodes.h"
#include "store/parity_search.h"
#include "store/shared_sides.h"
#include "store/sides.h"
#include "store/submesh.h"

static std::vector<ContourSide*> sides;

std::vector<ContourSide*>& side_list() { return sides; }

void reset_contour() {
    sides.clear();
    sides.shrink_to_fit();
}

bool sides_equal_default(const ContourSide& s, const ContourSide& t) {
    if (s.kind != t.kind) return false;
    if (!current_ops.points_coincide(*s.start, *t.end)) return false;
    if (!current_ops.points_coincide(*s.end, *t.start)) return false;
    return s.kind != SIDE_ARC || std::fabs(s.radius + t.radius) < EPS;
}

bool sides_never_equal(const ContourSide&, const ContourSide&) { return false; }

namespace {

// The arc's geometry, measured from its chord when it is nearly straight.
double measure_arc(Arc& arc) {
    current_ops.arc_geometry(arc);
    measure_nearly_straight(arc);
    return arc.arc_length;
}

void measure(ContourSide& s) {
    use_domain_ops(*s.domain);
    if (s.kind == SIDE_ARC) {
        Arc arc{s.start, s.end, s.radius, 0, 0, 0, 0, 0};
        s.length = measure_arc(arc);
        s.ideal_count = current_ops.arc_element_count(arc);
    } else {
        Segment seg{s.start, s.end, 0};
        s.length = current_ops.line_length(seg);
        s.ideal_count = current_ops.line_element_count(seg);
    }
}

// Ascending length, ties in pool order (the sort is stable). A length that
// is not a number goes after every real one.
bool shorter(const ContourSide* s, const ContourSide* t) {
    if (std::isnan(t->length)) return !std::isnan(s->length);
    return s->length < t->length;
}

// Every side of the pool, measured and sorted.
void make_sorted_list() {
    sides.clear();
    try {
        sides.reserve(static_cast<std::size_t>(side_pool.count()));
    } catch (const std::bad_alloc&) {
        report_error(Message::AllocationFailed);
    }
    side_pool.for_each([](ContourSide& s) {
        measure(s);
        sides.push_back(&s);
    });
    std::stable_sort(sides.begin(), sides.end(), shorter);
}

uint32_t contour_flags(const ContourSide& s) {
    return (s.start->flags & NODE_CODE_MASK) + NODE_OPEN + NODE_CONTOUR;
}

void refresh_weights(Node* a, Node* b) {
    a->weight = split_weight(*a);
    b->weight = split_weight(*b);
}

// Number of loop links from a forwards to b.
int elements_between(const Node* a, const Node* b) {
    int n = 1;
    for (const Node* p = a->next; p != b; p = p->next) n += 1;
    return n;
}

// Places the side's nodes in its own domain's loop and, for a shared side,
// the same nodes run the other way in the twin domain's loop.
void place_nodes(ContourSide& s) {
    uint32_t flags = contour_flags(s);
    use_domain_ops(*s.domain);
    int placed = s.count;
    if (s.kind == SIDE_ARC) {
        Arc arc{s.start, s.end, s.radius, 0, 0, 0, 0, 0};
        measure_arc(arc);
        current_ops.arc_subdivision(arc, s.ideal_count, s.count, flags);
        placed = elements_between(s.start, s.end);
    } else {
        Segment seg{s.start, s.end, s.length};
        placed = current_ops.line_subdivision(seg, s.ideal_count, s.count, flags);
    }
    refresh_weights(s.start, s.end);
    if (!s.twin_domain) return;

    use_domain_ops(*s.twin_domain);
    if (s.kind == SIDE_ARC) {
        // The twin gets the count of the first copy, negated as for lines, so
        // that a placement recomputing its own count cannot give the two
        // rows different lengths.
        Arc arc{s.twin_start, s.twin_end, -s.radius, 0, 0, 0, 0, 0};
        measure_arc(arc);
        current_ops.arc_subdivision(arc, s.ideal_count, -placed, flags);
    } else {
        // A negative count asks for exactly that many elements.
        Segment seg{s.twin_start, s.twin_end, s.length};
        current_ops.line_subdivision(seg, s.ideal_count, -placed, flags);
    }
    refresh_weights(s.twin_start, s.twin_end);
}

// With a submesh, a boundary node in no triangle (an arc's placement goes on
// past the submesh's edge) would end the run with message 19 at the first
// split line from it; ending here spares meshing a loop that the submesh
// does not cover, which its sizes, carried on past its last triangle, may
// make very large.
void check_submesh_cover() {
    if (!submesh.loaded) return;
    node_pool.for_each([](const Node& n) {
        if (n.triangle) return;
        char detail[160];
        std::snprintf(detail, sizeof detail, "  the boundary of domain %u leaves the submesh at (%g, %g)",
                      domain_number(n), n.x, n.y);
        report_error(Message::SubmeshGap, detail);
    });
}

}  // namespace

void discretize_sides() {
    make_sorted_list();
    fold_shared_sides(sides);
    check_element_estimate();
    assign_counts(sides);
    part_coincident_chords(sides);
    for (ContourSide* s : sides) place_nodes(*s);
    check_submesh_cover();
    record_side_rows();
}
