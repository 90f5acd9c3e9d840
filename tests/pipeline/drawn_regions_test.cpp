// Geometry as drawn: clockwise loops, holes and inclusions, meshed through
// the library and judged by checks of their own, not the program's verdict.
#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "kirom/kirom.h"
#include "test_support.h"

namespace {

using kirom::SideKind;
using kirom::Vertex;

constexpr double PI_ = 3.141592653589793;

Vertex line(double x, double y, double size, int code) { return {x, y, size, code, SideKind::Line, 0}; }
Vertex arc(double x, double y, double size, int code, double r) { return {x, y, size, code, SideKind::Arc, r}; }

// An axis-parallel rectangle, counter-clockwise or clockwise from (x0, y0).
kirom::Domain rectangle(double x0, double y0, double x1, double y1, double size, int code, bool clockwise) {
    if (clockwise) return {{line(x0, y0, size, code), line(x0, y1, size, code), line(x1, y1, size, code), line(x1, y0, size, code)}};
    return {{line(x0, y0, size, code), line(x1, y0, size, code), line(x1, y1, size, code), line(x0, y1, size, code)}};
}

// The circle of radius 1 about the origin, four arcs from (1, 0).
kirom::Domain unit_circle(double size, int code, bool clockwise) {
    if (clockwise)
        return {{arc(1, 0, size, code, -1), arc(0, -1, size, code, -1), arc(-1, 0, size, code, -1), arc(0, 1, size, code, -1)}};
    return {{arc(1, 0, size, code, 1), arc(0, 1, size, code, 1), arc(-1, 0, size, code, 1), arc(0, -1, size, code, 1)}};
}

double cross(const kirom::Node& o, const kirom::Node& a, const kirom::Node& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Distance from (x, y) to the drawn side from vertex k of d: a segment, or
// for an arc the distance to its circle.
double side_distance(const kirom::Domain& d, size_t k, double x, double y) {
    const Vertex& a = d.vertices[k];
    const Vertex& b = d.vertices[(k + 1) % d.vertices.size()];
    double dx = b.x - a.x, dy = b.y - a.y;
    if (a.side == SideKind::Arc) {
        double L = std::hypot(dx, dy);
        double h = std::sqrt(a.radius * a.radius - L * L / 4);
        double s = a.radius >= 0 ? 1 : -1;
        double cx = (a.x + b.x) / 2 - s * dy * h / L, cy = (a.y + b.y) / 2 + s * dx * h / L;
        return std::fabs(std::hypot(x - cx, y - cy) - std::fabs(a.radius));
    }
    double t = ((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy);
    t = std::fmax(0, std::fmin(1, t));
    return std::hypot(x - a.x - t * dx, y - a.y - t * dy);
}

// Whether both ends of the edge lie on one drawn side of the given code.
bool on_drawn_side(const std::vector<kirom::Domain>& drawn, const kirom::Node& p, const kirom::Node& q, int code) {
    for (const kirom::Domain& d : drawn)
        for (size_t k = 0; k < d.vertices.size(); ++k)
            if (d.vertices[k].code == code && side_distance(d, k, p.x, p.y) < 1e-9 &&
                side_distance(d, k, q.x, q.y) < 1e-9)
                return true;
    return false;
}

struct Drawn {
    const char* name;
    std::vector<kirom::Domain> domains;
    std::map<uint32_t, double> areas;  // of each domain's elements
    bool arcs;                         // areas up to the chords of arcs
    std::string added;                 // the console's first lines
    std::vector<int> codes;            // of the mesh boundary (not of interfaces)
    std::vector<size_t> inclusions;    // loops the mesh runs across
};

// Whether side k of domain a has the ends of a side of another domain.
bool drawn_shared(const std::vector<kirom::Domain>& drawn, size_t a, size_t k) {
    const std::vector<Vertex>& v = drawn[a].vertices;
    const Vertex& s = v[k];
    const Vertex& e = v[(k + 1) % v.size()];
    for (size_t b = 0; b < drawn.size(); ++b) {
        const std::vector<Vertex>& w = drawn[b].vertices;
        for (size_t m = 0; b != a && m < w.size(); ++m) {
            const Vertex& t = w[m];
            const Vertex& f = w[(m + 1) % w.size()];
            if (s.x == f.x && s.y == f.y && e.x == t.x && e.y == t.y) return true;
        }
    }
    return false;
}

std::vector<Drawn> drawn_cases() {
    std::vector<Drawn> c;
    c.push_back({"holed_square", {rectangle(-2, -2, 2, 2, 0.2, 1, false), unit_circle(0.2, 2, true)}, {{1, 16 - PI_}}, true, "", {1, 2}, {}});
    c.push_back({"inclusion", {rectangle(-2, -2, 2, 2, 0.2, 1, false), unit_circle(0.15, 2, false)}, {{1, 16 - PI_}, {2, PI_}}, true, "", {1}, {1}});
    c.push_back({"clockwise_l",
                 {{{line(0, 0, 0.2, 1), line(0, 2, 0.2, 2), line(1, 2, 0.1, 3), line(1, 1, 0.2, 4), line(2, 1, 0.2, 5), line(2, 0, 0.2, 6)}}},
                 {{1, 3}}, false, "  domain 1 runs clockwise: meshed reversed\n", {1, 2, 3, 4, 5, 6}, {}});
    c.push_back({"three_holes",
                 {rectangle(0, 0, 6, 2, 0.2, 1, false), rectangle(0.5, 0.5, 1.5, 1.5, 0.15, 2, true),
                  rectangle(2.5, 0.5, 3.5, 1.5, 0.2, 3, true), rectangle(4.5, 0.5, 5.5, 1.5, 0.25, 4, true)},
                 {{1, 9}}, false, "", {1, 2, 3, 4}, {}});
    c.push_back({"nested_ring",
                 {rectangle(-3, -3, 3, 3, 0.3, 1, false), rectangle(-2, -2, 2, 2, 0.2, 0, false), rectangle(-1, -1, 1, 1, 0.2, 3, true)},
                 {{1, 20}, {2, 12}}, false, "", {1, 3}, {1}});
    // The arched plate example drawn the other way: the arc keeps its circle
    // and every code its side.
    const double theta = 2 * std::asin(0.8);
    c.push_back({"clockwise_arched_plate",
                 {{{line(0, 0, 0.25, 3), arc(0, 2, 0.25, 2, -2.5), line(4, 2, 0.25, 4), line(4, 0, 0.25, 1)}}},
                 {{1, 8 + 2.5 * 2.5 * (theta - std::sin(theta)) / 2}}, true, "  domain 1 runs clockwise: meshed reversed\n",
                 {1, 2, 3, 4}, {}});
    // A clockwise square beside a counter-clockwise one: reversed, their
    // common side is shared as drawn the usual way (one size, so that the
    // smoothing leaves the joined row where it was drawn).
    c.push_back({"clockwise_neighbour", {rectangle(0, 0, 1, 1, 0.2, 1, false), rectangle(1, 0, 2, 1, 0.2, 1, true)},
                 {{1, 1}, {2, 1}}, false, "  domain 2 runs clockwise: meshed reversed\n", {1}, {}});
    // Drawn after its hole and clockwise too: only the plate is reversed.
    c.push_back({"clockwise_plate_and_hole", {unit_circle(0.2, 2, true), rectangle(-2, -2, 2, 2, 0.25, 1, true)}, {{2, 16 - PI_}}, true,
                 "  domain 2 runs clockwise: meshed reversed\n", {1, 2}, {}});
    // A hole beside an inclusion in one plate, the inclusion holding a hole.
    c.push_back({"hole_beside_inclusion",
                 {rectangle(0, 0, 8, 4, 0.3, 1, false), rectangle(1, 1, 3, 3, 0.2, 2, true), rectangle(4, 0.5, 7, 3.5, 0.25, 0, false),
                  rectangle(5, 1.5, 6, 2.5, 0.2, 3, true)},
                 {{1, 32 - 4 - 9}, {3, 9 - 1}}, false, "", {1, 2, 3}, {2}});
    // The side the plate shares with its neighbour is no place for a cut's
    // foot: splitting it would leave the neighbour's row unmatched.
    c.push_back({"holed_square_beside_square",
                 {rectangle(-2, -2, 2, 2, 0.2, 1, false), {{arc(1.5, 0, 0.15, 2, -0.5), arc(0.5, 0, 0.15, 2, -0.5)}},
                  rectangle(2, -2, 4, 2, 0.2, 3, false)},
                 {{1, 16 - PI_ / 4}, {3, 8}}, true, "", {1, 2, 3}, {}});
    // A hole of two arcs whose sizes ask for one element each: the two
    // chords would coincide and the hole vanish; each arc gets three.
    c.push_back({"two_arc_hole_of_large_sizes",
                 {rectangle(-2, -2, 2, 2, 0.3, 1, false), {{arc(0.3, 0, 1.5, 2, -0.3), arc(-0.3, 0, 1.5, 2, -0.3)}}},
                 {{1, 16 - 6 * 0.3 * 0.3 * std::sin(PI_ / 3) / 2}}, true, "", {1, 2}, {}});
    return c;
}

// The mesh's corners, its edges against the drawn loops, each domain's
// area and, for domains joined as by default, the codes along the boundary.
void expect_drawn_region(const Drawn& d, const kirom::Mesh& m, bool joined) {
    ASSERT_TRUE(m.valid && m.as_asked) << m.console;
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    std::map<uint32_t, double> areas;
    for (const kirom::Element& e : m.elements) {
        double twice = 0;
        for (int k = 0; k < 4; ++k) {
            const kirom::Node& a = m.nodes[e.nodes[(k + 3) % 4]];
            const kirom::Node& b = m.nodes[e.nodes[k]];
            const kirom::Node& c = m.nodes[e.nodes[(k + 1) % 4]];
            EXPECT_GT(cross(b, c, a), 0) << "corner " << k << " of element " << e.number;
            edges[{e.nodes[k], e.nodes[(k + 1) % 4]}] += 1;
            twice += b.x * c.y - c.x * b.y;
        }
        areas[e.domain] += twice / 2;
    }
    int boundary = 0;
    for (const auto& [edge, n] : edges) {
        EXPECT_EQ(n, 1) << "edge used twice the same way";
        if (edges.count({edge.second, edge.first})) continue;
        boundary += 1;
        const kirom::Node& p = m.nodes[edge.first];
        const kirom::Node& q = m.nodes[edge.second];
        // Joined, the mesh runs across inclusions and shared sides.
        bool on_loop = false;
        for (size_t i = 0; i < d.domains.size(); ++i) {
            const kirom::Domain& dom = d.domains[i];
            bool across = std::count(d.inclusions.begin(), d.inclusions.end(), i) > 0;
            for (size_t k = 0; k < dom.vertices.size(); ++k)
                if (!joined || !(across || drawn_shared(d.domains, i, k)))
                    on_loop = on_loop || (side_distance(dom, k, p.x, p.y) < 1e-9 && side_distance(dom, k, q.x, q.y) < 1e-9);
        }
        EXPECT_TRUE(on_loop) << "boundary edge off the drawn outline at (" << p.x << ", " << p.y << ")";
    }
    EXPECT_GT(boundary, 0);
    for (const auto& [domain, area] : areas) EXPECT_TRUE(d.areas.count(domain)) << "elements in domain " << domain;
    for (const auto& [domain, area] : d.areas)
        EXPECT_NEAR(areas[domain], area, d.arcs ? 0.01 * area : 1e-9 * area) << "domain " << domain;
    if (!joined) return;
    // Each code marks edges of the drawn sides with that code only: along
    // the boundary, and between a domain and its inclusions, whose joined
    // rows stay where drawn (other shared sides' rows may be smoothed).
    std::vector<int> codes;
    for (const auto& [code, b] : m.boundary) {
        bool outside = false;
        for (size_t k = 0; k < b.edges.size(); ++k) {
            outside = outside || !b.interface[k];
            if (b.interface[k] && d.inclusions.empty()) continue;
            EXPECT_TRUE(on_drawn_side(d.domains, m.nodes[b.edges[k].first], m.nodes[b.edges[k].second], code))
                << "code " << code;
        }
        if (outside) codes.push_back(code);
    }
    EXPECT_EQ(codes, d.codes);
}

void PrintTo(const Drawn& d, std::ostream* os) { *os << d.name; }

class DrawnRegions : public KiromTest, public testing::WithParamInterface<Drawn> {};

}  // namespace

TEST_P(DrawnRegions, MeshFillsTheDrawnRegionOnly) {
    const Drawn& d = GetParam();
    kirom::Options o;
    o.draw = false;
    kirom::Mesh m = kirom::mesh(kirom::domains(d.domains), o);
    EXPECT_EQ(m.console.substr(0, d.added.size()), d.added);
    EXPECT_EQ(m.console.find("runs clockwise") == std::string::npos, d.added.empty());
    expect_drawn_region(d, m, true);
}

// Cuts join whatever the shared sides' setting: with the domains not joined
// an inclusion keeps two rows along its loop, each on the drawn loop.
TEST_P(DrawnRegions, CutsJoinQuietlyAndWithDomainsKeptApart) {
    for (kirom::SharedSides setting : {kirom::SharedSides::StitchQuietly, kirom::SharedSides::Keep}) {
        kirom::Options o;
        o.draw = false;
        o.shared_sides = setting;
        expect_drawn_region(GetParam(), kirom::mesh(kirom::domains(GetParam().domains), o), false);
    }
}

INSTANTIATE_TEST_SUITE_P(Geometries, DrawnRegions, testing::ValuesIn(drawn_cases()),
                         [](const testing::TestParamInfo<Drawn>& i) { return std::string(i.param.name); });

// The plate with a hole drawn as a square and a circle meshes with about as
// many elements as the same plate cut by hand into four domains.
TEST_F(KiromTest, HoleMeshesAsTheHandCutPlate) {
    const double h = std::sqrt(0.5);
    for (double size : {0.08, 0.1, 0.15, 0.2, 0.25, 0.3, 0.4}) {
        std::vector<kirom::Domain> hand;
        for (int k = 0; k < 4; ++k) {
            double a0 = -PI_ / 4 + k * PI_ / 2, a1 = a0 + PI_ / 2;
            hand.push_back({{line(std::cos(a0), std::sin(a0), size, 0), line(2 * std::sqrt(2) * std::cos(a0), 2 * std::sqrt(2) * std::sin(a0), size, 1),
                             line(2 * std::sqrt(2) * std::cos(a1), 2 * std::sqrt(2) * std::sin(a1), size, 0),
                             arc(std::cos(a1), std::sin(a1), size, 2, -1)}});
        }
        kirom::Options o;
        o.draw = false;
        kirom::Mesh by_hand = kirom::mesh(kirom::domains(hand), o);
        kirom::Domain hole{{arc(h, -h, size, 2, -1), arc(-h, -h, size, 2, -1), arc(-h, h, size, 2, -1), arc(h, h, size, 2, -1)}};
        for (const kirom::Domain& circle : {unit_circle(size, 2, true), hole}) {
            kirom::Mesh drawn = kirom::mesh(kirom::domains({rectangle(-2, -2, 2, 2, size, 1, false), circle}), o);
            ASSERT_TRUE(drawn.valid && drawn.as_asked) << size;
            double ratio = static_cast<double>(drawn.elements.size()) / static_cast<double>(by_hand.elements.size());
            EXPECT_NEAR(ratio, 1, 0.15) << "size " << size << ": " << drawn.elements.size() << " against " << by_hand.elements.size();
        }
    }
}
