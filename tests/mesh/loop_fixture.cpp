/*
 * Builds closed node loops for the mesh tests and checks the meshes made inside them. make_loop
 * links points into a ring of contour nodes and fills in their angles, area terms and weights;
 * make_polygon starts from such a ring and subdivides its sides. loop_task sums a ring up into the
 * task that a mesher takes. Afterwards a LoopSnapshot can show that the ring was left alone, and
 * expect_valid_mesh compares all live elements with it, reading the prev links as they are at that
 * moment.
 */
#include "loop_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "store/elems.h"
#include "store/geometry_ops.h"
#include "store/node_class.h"
#include "store/nodes.h"

namespace {

using Edge = std::pair<const Node*, const Node*>;

// Both directions of an edge give the same key. std::less is used because a plain < on pointers to
// unrelated objects has no guaranteed order.
Edge edge_of(const Node* p, const Node* q) {
    return std::less<const Node*>()(p, q) ? Edge{p, q} : Edge{q, p};
}

void link_loop(const std::vector<Node*>& loop) {
    const size_t n = loop.size();
    for (size_t i = 0; i < n; ++i) {
        loop[i]->next = loop[(i + 1) % n];
        // Adding n first keeps the unsigned index from wrapping below zero: for i = 0 and n = 4 it
        // gives 3.
        loop[i]->prev = loop[(i + n - 1) % n];
    }
}

}  // namespace

std::vector<Node*> make_loop(const std::vector<LoopPoint>& pts, double size) {
    std::vector<Node*> loop;
    for (const LoopPoint& p : pts) {
        Node* n = new_node();
        n->x = p.x;
        n->y = p.y;
        n->size = size;
        n->flags = NODE_OPEN | NODE_CONTOUR;
        n->degree = 2;
        loop.push_back(n);
    }
    // All links must be in place before the next pass, which reads both neighbours of each node.
    link_loop(loop);
    for (size_t i = 0; i < loop.size(); ++i) {
        Node* n = loop[i];
        // A node marked on_side gets exactly PI, so rounding in its coordinates cannot make it
        // reflex.
        n->angle = pts[i].on_side ? PI : current_ops.angle_at(*n->prev, *n, *n->next);
        if (n->angle > PI + EPS) n->flags |= NODE_REFLEX;
        n->area_term = current_ops.cross(*n->prev, *n);
        n->weight = split_weight(*n);
    }
    return loop;
}

// counts[i] belongs to the side from vertex i to the next, so it needs an entry for each vertex.
// sizes may be empty or short, leaving the other corners at size, but must not be longer than
// vertices.
std::vector<Node*> make_polygon(const std::vector<Point>& vertices,
                                const std::vector<int>& counts, double size,
                                const std::vector<double>& sizes) {
    std::vector<LoopPoint> pts;
    for (const Point& v : vertices) pts.push_back({v.x, v.y});
    std::vector<Node*> corners = make_loop(pts, size);
    for (size_t i = 0; i < sizes.size(); ++i) corners[i]->size = sizes[i];
    for (size_t i = 0; i < corners.size(); ++i) {
        Segment side{corners[i], corners[(i + 1) % corners.size()], 0};
        current_ops.line_length(side);
        current_ops.line_subdivision(side, current_ops.line_element_count(side), counts[i],
                                     NODE_OPEN | NODE_CONTOUR);
    }
    // The weights from make_loop predate the changed sizes and the subdivision, so the corners are
    // weighed again.
    for (Node* c : corners) c->weight = split_weight(*c);
    std::vector<Node*> loop;
    Node* p = corners[0];
    do {
        loop.push_back(p);
        p = p->next;
    } while (p != corners[0]);
    return loop;
}

LoopTask loop_task(Node* first, const double* weights) {
    double S = 0;
    uint32_t n = 0;
    Node* p = first;
    // The ring must be closed and first not null: the walk ends only on meeting first again.
    do {
        S = S + p->area_term;
        n += 1;
        p = p->next;
    } while (p != first);
    return LoopTask{S, n, first, weights};
}

LoopSnapshot::LoopSnapshot(const std::vector<Node*>& loop) {
    for (Node* n : loop) entries.push_back({n, n->prev, n->next, n->angle, n->area_term});
}

void LoopSnapshot::expect_unchanged() const {
    for (const Entry& e : entries) {
        SCOPED_TRACE(testing::Message() << "node (" << e.node->x << "," << e.node->y << ")");
        // Links and numbers must match exactly, with no tolerance; a value recomputed with
        // different rounding fails.
        EXPECT_EQ(e.node->prev, e.prev);
        EXPECT_EQ(e.node->next, e.next);
        EXPECT_EQ(e.node->angle, e.angle);
        EXPECT_EQ(e.node->area_term, e.area_term);
    }
}

std::vector<Element*> all_elements() {
    std::vector<Element*> out;
    for_each_live_element([&](Element& e) { out.push_back(&e); });
    return out;
}

void expect_valid_mesh(const std::vector<Node*>& loop) {
    std::set<const Node*> on_loop(loop.begin(), loop.end());
    std::map<Edge, int> edges;
    std::set<const Node*> used;
    double area2 = 0, loop_area2 = 0;
    // Twice the signed area, positive for a counter-clockwise loop; a unit square gives 2. The
    // elements are summed the same way below.
    for (const Node* n : loop) loop_area2 += n->prev->x * n->y - n->prev->y * n->x;
    const std::vector<Element*> elements = all_elements();
    for (const Element* e : elements) {
        double a = 0;
        for (int i = 0; i < 4; ++i) {
            const Node* p = e->nodes[i];
            const Node* q = e->nodes[(i + 1) % 4];
            a += p->x * q->y - p->y * q->x;
            edges[edge_of(p, q)] += 1;
            used.insert(p);
            EXPECT_GE(element_position(*p, e), 0) << "corner does not list its element";
            for (int j = i + 1; j < 4; ++j) EXPECT_NE(p, e->nodes[j]) << "repeated corner";
        }
        EXPECT_GT(a, 0) << "element " << e->number << " is not counter-clockwise";
        area2 += a;
    }
    for (const Node* n : loop) {
        auto it = edges.find(edge_of(n->prev, n));
        // The assertion leaves the function here, since the iterator is dereferenced next.
        ASSERT_NE(it, edges.end()) << "loop side not meshed";
        EXPECT_EQ(it->second, 1);
        // The mark exempts loop sides from the test for two elements below, while the entry stays
        // in the map and still counts towards E.
        it->second = -1;  // counted
    }
    for (const auto& [edge, count] : edges)
        if (count != -1) {
            EXPECT_EQ(count, 2) << "interior edge not shared by two elements";
        }
    const long V = static_cast<long>(used.size());
    const long E = static_cast<long>(edges.size());
    const long F = static_cast<long>(elements.size());
    // Euler's formula without the outer face, for a mesh in one piece with no holes: one quad
    // gives 4 - 4 + 1, two side by side give 6 - 7 + 2.
    EXPECT_EQ(V - E + F, 1);
    // Around an inner node there are as many edges as elements; on the loop there is one more, so
    // the corner of a single quad has degree 2.
    for (const Node* n : used)
        EXPECT_EQ(n->degree, n->element_count + (on_loop.count(n) ? 1 : 0))
            << "node (" << n->x << "," << n->y << ")";
    EXPECT_NEAR(area2, loop_area2, 1e-9 * std::fabs(loop_area2));
}
