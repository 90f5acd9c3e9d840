// The mesh repair's remeshing of a failing element with a neighbour.
#include <cmath>
#include <initializer_list>

#include "improve/element_quality.h"
#include "improve/mesh_repair.h"
#include "store/elems.h"
#include "store/nodes.h"

namespace {

// Rounds of alternate searches for the two new nodes of a four-element split.
constexpr int32_t PLACEMENT_ROUNDS = 4;

// Two elements that share an edge, seen as the hexagon around them:
// h[0]..h[5] counter-clockwise, the shared edge being h[0]-h[3].
struct Hexagon {
    Element* e;
    Element* f;
    Node* h[6];
    double scale2;  // square of the mean side of the hexagon
    Node* at(int32_t i) const { return h[((i % 6) + 6) % 6]; }
};

// A way to mesh the hexagon: two elements along h[d]-h[d+3] (four = false),
// or four around the new nodes g1, g2, the corners h[d] and h[d+3] keeping
// a single element.
struct Choice {
    Hexagon x;
    bool four;
    int32_t d;
    Point g1, g2;
    double quality;  // the worst quad_score of its elements
};

// The live element other than e with the edge p-q (in the order q, p).
Element* neighbour_across(const Element& e, Node& p, Node& q) {
    for (int32_t i = 0; i < p.element_count; ++i) {
        Element* f = p.elements[i];
        if (f == &e || (f->flags & ELEM_DELETED)) continue;
        int32_t k = corner_position(*f, &q);
        if (k >= 0 && f->nodes[(k + 1) % 4] == &p) return f;
    }
    return nullptr;
}

// The hexagon of e and its neighbour across e's edge i, if there is one
// with six different corners.
bool hexagon_at(Element& e, int32_t i, Hexagon& x) {
    Node& p = *e.nodes[i];
    Node& q = *e.nodes[(i + 1) % 4];
    Element* f = neighbour_across(e, p, q);
    if (!f) return false;
    int32_t j = corner_position(*f, &p);
    x = {&e, f, {&q, e.nodes[(i + 2) % 4], e.nodes[(i + 3) % 4], &p, f->nodes[(j + 1) % 4],
                 f->nodes[(j + 2) % 4]}, 0};
    for (int32_t a = 0; a < 6; ++a)
        for (int32_t b = a + 1; b < 6; ++b)
            if (x.h[a] == x.h[b]) return false;
    double perimeter = 0;
    for (int32_t a = 0; a < 6; ++a) {
        double dx = x.at(a + 1)->x - x.h[a]->x, dy = x.at(a + 1)->y - x.h[a]->y;
        perimeter = perimeter + std::sqrt(dx * dx + dy * dy);
    }
    x.scale2 = perimeter / 6 * (perimeter / 6);
    return true;
}

// Whether some live element other than the hexagon's two already joins a
// and b by an edge.
bool joined_elsewhere(const Hexagon& x, const Node& a, const Node& b) {
    for (int32_t i = 0; i < a.element_count; ++i) {
        const Element* g = a.elements[i];
        if (g == x.e || g == x.f || (g->flags & ELEM_DELETED)) continue;
        int32_t k = corner_position(*g, &b);
        if (k >= 0 && (g->nodes[(k + 1) % 4] == &a || g->nodes[(k + 3) % 4] == &a)) return true;
    }
    return false;
}

// The corners of the elements of a choice, with g1 and g2 for its new nodes.
int32_t choice_corners(const Choice& c, Node* g1, Node* g2, Node* q[4][4]) {
    const Hexagon& x = c.x;
    const int32_t d = c.d;
    if (!c.four) {
        for (int32_t k = 0; k < 4; ++k) {
            q[0][k] = x.at(d + k);
            q[1][k] = x.at(d + 3 + k);
        }
        return 2;
    }
    Node* four[4][4] = {{x.at(d - 1), x.at(d), x.at(d + 1), g2},
                        {g1, g2, x.at(d + 1), x.at(d + 2)},
                        {x.at(d + 3), x.at(d + 4), g1, x.at(d + 2)},
                        {x.at(d + 4), x.at(d - 1), g2, g1}};
    for (int32_t i = 0; i < 4; ++i)
        for (int32_t k = 0; k < 4; ++k) q[i][k] = four[i][k];
    return 4;
}

double worst_of(Node* const q[][4], int32_t count, double scale2) {
    double worst = 1;
    for (int32_t i = 0; i < count; ++i) {
        double v = quad_score(q[i], scale2);
        if (v < worst) worst = v;
    }
    return worst;
}

// Places the two new nodes of a four-element choice where the worst element
// scores best, starting between the hexagon's centre and the middle of the
// two corners each joins.
void place_new_nodes(Choice& c, SearchBudget& budget) {
    const Hexagon& x = c.x;
    double cx = 0, cy = 0;
    for (const Node* n : x.h) {
        cx = cx + n->x;
        cy = cy + n->y;
    }
    cx = cx / 6;
    cy = cy / 6;
    Node g1{}, g2{};
    g2.x = (x.at(c.d - 1)->x + x.at(c.d + 1)->x + 2 * cx) / 4;
    g2.y = (x.at(c.d - 1)->y + x.at(c.d + 1)->y + 2 * cy) / 4;
    g1.x = (x.at(c.d + 2)->x + x.at(c.d + 4)->x + 2 * cx) / 4;
    g1.y = (x.at(c.d + 2)->y + x.at(c.d + 4)->y + 2 * cy) / 4;
    Node* q[4][4];
    choice_corners(c, &g1, &g2, q);
    auto quality = [&] { return worst_of(q, 4, x.scale2); };
    const double step = std::sqrt(x.scale2) * 0.25;
    for (int32_t round = 0; round < PLACEMENT_ROUNDS; ++round) {
        compass_search(g1, step, quality, budget);
        compass_search(g2, step, quality, budget);
    }
    c.g1 = {g1.x, g1.y};
    c.g2 = {g2.x, g2.y};
    c.quality = quality();
}

// An interior node at p like the hexagon's first corner.
Node* interior_node(const Hexagon& x, Point p) {
    Node* n = new_node();
    n->x = p.x;
    n->y = p.y;
    n->domain = x.h[0]->domain;
    double size = 0;
    for (const Node* c : x.h) size = size + c->size;
    n->size = size / 6;
    return n;
}

// Twice the signed area of the quadrilateral.
double twice_area(Node* const c[4]) {
    double sum = 0;
    for (int32_t k = 0; k < 4; ++k)
        sum = sum + (c[k]->x * c[(k + 1) % 4]->y - c[k]->y * c[(k + 1) % 4]->x);
    return sum;
}

void take_corners(Element& e, Node* const c[4]) {
    for (int32_t k = 0; k < 4; ++k) {
        e.nodes[k] = c[k];
        attach_element(*c[k], &e);
    }
    e.area2 = twice_area(c);
}

void apply(const Choice& c) {
    const Hexagon& x = c.x;
    Node* g1 = nullptr;
    Node* g2 = nullptr;
    if (c.four) {
        g1 = interior_node(x, c.g1);
        g2 = interior_node(x, c.g2);
    }
    Node* q[4][4];
    const int32_t count = choice_corners(c, g1, g2, q);
    for (Node* n : x.h)
        for (const Element* old : {x.e, x.f}) {
            int32_t i = element_position(*n, old);
            if (i >= 0) detach_element_at(*n, i);
        }
    Element* records[4] = {x.e, x.f, nullptr, nullptr};
    // The new elements are counted in the domain of the pair's first one.
    for (int32_t i = 2; i < count; ++i) {
        records[i] = new_element();
        records[i]->domain = x.e->domain;
    }
    for (int32_t i = 0; i < count; ++i) take_corners(*records[i], q[i]);
    // The shared edge goes; each new interior edge adds one at both ends.
    x.h[0]->degree -= 1;
    x.h[3]->degree -= 1;
    if (!c.four) {
        x.at(c.d)->degree += 1;
        x.at(c.d + 3)->degree += 1;
        return;
    }
    for (int32_t i : {-1, 1, 2, 4}) x.at(c.d + i)->degree += 1;
    g1->degree = 3;
    g2->degree = 3;
}

// The best choice of one kind over the hexagons of e, if it beats the pair
// it replaces.
bool best_choice(Element& e, bool four, Choice& best, SearchBudget& budget) {
    bool found = false;
    for (int32_t i = 0; i < 4; ++i) {
        Hexagon x;
        if (!hexagon_at(e, i, x)) continue;
        const double now =
            std::fmin(quad_score(x.e->nodes, x.scale2), quad_score(x.f->nodes, x.scale2));
        for (int32_t d = four ? 0 : 1; d <= 2; ++d) {
            Choice c{x, four, d, {0, 0}, {0, 0}, 0};
            if (four) {
                place_new_nodes(c, budget);
            } else {
                if (joined_elsewhere(x, *x.at(d), *x.at(d + 3))) continue;
                Node* q[4][4];
                c.quality = worst_of(q, choice_corners(c, nullptr, nullptr, q), x.scale2);
            }
            if (c.quality > now && (!found || c.quality > best.quality)) {
                best = c;
                found = true;
            }
        }
    }
    return found;
}

}  // namespace

// Two elements along another diagonal where that gives an unfolded pair;
// otherwise four, but only when all four are unfolded: two new nodes are
// not added to a patch that stays folded.
bool remesh_hexagon(Element& e, SearchBudget& budget) {
    Choice c;
    bool found = best_choice(e, false, c, budget);
    if (!found || c.quality <= 0) {
        Choice four;
        if (best_choice(e, true, four, budget) && four.quality > 0) {
            c = four;
            found = true;
        }
    }
    if (found) apply(c);
    return found;
}
