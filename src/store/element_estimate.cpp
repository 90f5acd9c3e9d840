// The lower bound on the element count and its check against the limit.
#include "store/element_estimate.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "base/error.h"
#include "store/blocks.h"
#include "store/nodes.h"
#include "store/submesh.h"

uint64_t max_elements = 50000000;

void reset_element_limit() { max_elements = 50000000; }

namespace {

double largest_size() {
    double h = 0;
    node_pool.for_each([&](const Node& n) {
        if (!(n.size <= h)) h = n.size;
    });
    for (uint32_t i = 0; i < submesh.node_count; ++i)
        if (!(submesh.nodes[i].size <= h)) h = submesh.nodes[i].size;
    return h;
}

// At most the area between an arc and its chord: a thin band of the chord's
// length for an arc of at most half a turn, the whole disc otherwise.
double arc_area_bound(const ContourSide& s) {
    double r = std::fabs(s.radius);
    double dx = s.end->x - s.start->x;
    double dy = s.end->y - s.start->y;
    double chord = std::sqrt(dx * dx + dy * dy);
    // The band is chord times sagitta, the arc's greatest height over the chord: radius 5 and
    // chord 8 give 8 * (5 - 3) = 16. The fmax keeps the root real where rounding makes the chord
    // longer than the diameter.
    if (s.length <= M_PI * r) return chord * (r - std::sqrt(std::fmax(r * r - chord * chord / 4, 0)));
    return M_PI * r * r;
}

double boundary_edges(const Domain& d, double h) {
    double B = 0;
    for (uint32_t i = 0; i < d.side_count; ++i) {
        const ContourSide& s = *d.sides[i];
        double c = submesh.loaded ? s.length / h : s.ideal_count;
        // A count of 4 adds 2.5 and a count of 2 adds 1, since a side has at least one edge.
        // Not-a-number is passed on by hand because fmax would return the other operand and hide
        // it.
        B += std::isnan(c) ? c : std::fmax(1, c - 1.5);
    }
    return B;
}

double area_bound(const Domain& d) {
    double A = 0;
    const Node* p = d.first;
    do {
        // Shoelace sum over the loop's vertices, with arcs taken as their chords; the sign depends
        // on the loop's direction and is dropped below.
        A += p->x * p->next->y - p->y * p->next->x;
        p = p->next;
    } while (p != d.first);
    A = std::fabs(A) / 2;
    // Each arc's bound is subtracted whichever way it bulges, so the result can only err on the
    // low side.
    for (uint32_t i = 0; i < d.side_count; ++i)
        if (d.sides[i]->kind == SIDE_ARC) A -= arc_area_bound(*d.sides[i]);
    return std::isnan(A) ? A : std::fmax(A, 0);
}

// A domain's smallest vertex size, and what it is compared with: its
// largest vertex size, or its bounding diagonal where that is smaller (a
// size beyond the domain's extent asks for no larger element than one).
struct SizeSpread {
    double smallest;
    double reference;
};

// The bounding box of loops' vertices.
struct Box {
    double xmin, xmax, ymin, ymax;
    bool holds(const Node& n) const { return n.x >= xmin && n.x <= xmax && n.y >= ymin && n.y <= ymax; }
    double diagonal() const { return std::hypot(xmax - xmin, ymax - ymin); }
};

// Widens b to hold d's vertices.
void widen(Box& b, const Domain& d) {
    const Node* p = d.first;
    do {
        b = {std::fmin(b.xmin, p->x), std::fmax(b.xmax, p->x), std::fmin(b.ymin, p->y), std::fmax(b.ymax, p->y)};
        p = p->next;
    } while (p != d.first);
}

SizeSpread size_spread(const Domain& d) {
    const Node* p = d.first;
    double smallest = p->size, largest = p->size;
    do {
        smallest = std::fmin(smallest, p->size);
        largest = std::fmax(largest, p->size);
        p = p->next;
    } while (p != d.first);
    Box box{p->x, p->x, p->y, p->y};
    widen(box, d);
    return {smallest, std::fmin(largest, box.diagonal())};
}

[[noreturn]] void report_beyond_limit(const char* detail) {
    report_error(Message::NoRoomForNodes, detail);
}

}  // namespace

double estimate_element_count() {
    const double h = largest_size();
    double E = 0;
    for (uint32_t i = 0; i < domain_count(); ++i) {
        const Domain& d = domain_table[i];
        double by_boundary = boundary_edges(d, h) / 2 - 1;
        double A = area_bound(d);
        double by_area = A > 0 ? A / (8 * h * h) : A;
        if (std::isnan(by_boundary) || std::isnan(by_area)) return NAN;
        E += std::fmax(by_boundary, by_area);
    }
    return E;
}

void check_element_estimate() {
    const double limit = static_cast<double>(max_elements);
    char detail[400];
    double E = estimate_element_count();
    if (!(E <= limit)) {
        std::snprintf(detail, sizeof detail,
                      "  estimated at least %.0f elements, more than the limit of %llu"
                      " (kirom-batch --max-elements N)",
                      E, static_cast<unsigned long long>(max_elements));
        report_beyond_limit(detail);
    }
    for (uint32_t i = 0; i < domain_count(); ++i) {
        const SizeSpread spread = size_spread(domain_table[i]);
        if (!(spread.reference / spread.smallest > limit)) continue;
        std::snprintf(detail, sizeof detail,
                      "  size %g in domain %u is more than %llu times below %g, the domain's"
                      " largest size or extent (kirom-batch --max-elements N)",
                      spread.smallest, domain_table[i].number,
                      static_cast<unsigned long long>(max_elements), spread.reference);
        report_beyond_limit(detail);
    }
    // The same for the submesh's sizes where the domains lie.
    if (!submesh.loaded || domain_count() == 0) return;
    Box box{INFINITY, -INFINITY, INFINITY, -INFINITY};
    for (uint32_t i = 0; i < domain_count(); ++i) widen(box, domain_table[i]);
    const double extent = box.diagonal();
    for (uint32_t i = 0; i < submesh.node_count; ++i) {
        const Node& n = submesh.nodes[i];
        if (!box.holds(n) || !(extent / n.size > limit)) continue;
        std::snprintf(detail, sizeof detail,
                      "  submesh size %g at (%g, %g) is more than %llu times below %g, the domains'"
                      " extent (kirom-batch --max-elements N)",
                      n.size, n.x, n.y, static_cast<unsigned long long>(max_elements), extent);
        report_beyond_limit(detail);
    }
}
