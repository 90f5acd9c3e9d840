// Spans through submesh vertices and along submesh edges: the walk by the
// vertices' sides, and the trace that falls back on it where the
// crossing-point walk goes round in a circle.
#include <cmath>
#include <string>
#include <vector>

#include "size/barycentric.h"
#include "size/distribute_over_pieces.h"
#include "size/line_tri1.h"
#include "size/point_location.h"
#include "size/span_walk.h"
#include "store/submesh.h"
#include "submesh_support.h"

namespace {

double field(double x, double y) { return 0.5 + 0.25 * x + 0.125 * y; }

class SpanWalkTest : public KiromTest {
protected:
    ScratchDir dir;

    // Checks a finished trace a -> b: points on the segment in order, each
    // piece inside its triangle (just left of the segment, where the walk
    // passes vertices and edges on the segment), and the exact ideal count
    // of the linear field.
    static void expect_sound_trace(const std::vector<Node>& trace, const Node& a, const Node& b,
                                   double (*size)(double, double)) {
        double dx = b.x - a.x, dy = b.y - a.y;
        double L = std::sqrt(dx * dx + dy * dy);
        double m = 0, last = -1;
        for (size_t k = 0; k + 1 < trace.size(); ++k) {
            const Node& p = trace[k];
            const Node& q = trace[k + 1];
            double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (L * L);
            EXPECT_GT(t, last) << k;
            EXPECT_NEAR(dx * (p.y - a.y) - dy * (p.x - a.x), 0, 1e-12) << k;
            last = t;
            double px = q.x - p.x, py = q.y - p.y;
            double len = std::sqrt(px * px + py * py);
            Point middle{(p.x + q.x) / 2 - 1e-7 * dy / L, (p.y + q.y) / 2 + 1e-7 * dx / L};
            EXPECT_TRUE(point_in_triangle(p.triangle, middle)) << "piece " << k;
            m = m + ideal_count(Piece{len, p.size, q.size, nullptr});
        }
        double exact = ideal_count(Piece{L, size(a.x, a.y), size(b.x, b.y), nullptr});
        EXPECT_NEAR(m, exact, 1e-9 * exact);
    }
};

// Spans along grid lines (inside and on the submesh boundary, with the
// submesh on their left), along and across the cut diagonals, from vertex
// to vertex and from points anywhere, walked by the vertices' sides.
TEST_F(SpanWalkTest, WalkBySidesPassesVerticesAndEdgesOnTheLeft) {
    struct Span {
        double ax, ay, bx, by;
    };
    const std::vector<Span> spans = {
        {0, 0, 4, 0},     {4, 0, 4, 4},     {4, 4, 0, 4},     {0, 4, 0, 0},  // the boundary
        {0, 2, 4, 2},     {4, 2, 0, 2},     {2, 0, 2, 4},     {2, 4, 2, 0},  // inner lines
        {0, 0, 4, 4},     {4, 4, 0, 0},     {0, 1, 3, 4},     {1, 0, 4, 3},  // along cuts
        {0, 4, 4, 0},     {1, 3, 3, 1},     {0, 2, 2, 0},     {0, 0, 4, 2},  // across them
        {0.5, 2, 3.5, 2}, {1, 1, 1, 3.5},   {0.3, 0.7, 3.3, 3.7}, {0.25, 3, 4, 0.5},
    };
    load_grid(dir, field, 4);
    for (const Span& s : spans) {
        std::vector<Node*> ends = make_loop({{s.ax, s.ay, 9}, {s.bx, s.by, 9}});
        for (Node* n : ends) {
            n->triangle = locate_in_submesh(*n, &submesh.triangles[0]);
            interpolate_size(*n);
        }
        const Node& a = *ends[0];
        const Node& b = *ends[1];
        std::vector<Node> trace(1, a);
        walk_span_by_sides(a, b, trace);
        trace.front().x = a.x;
        trace.front().y = a.y;
        trace.push_back(b);
        SCOPED_TRACE(testing::Message() << s.ax << " " << s.ay << " -> " << s.bx << " " << s.by);
        expect_sound_trace(trace, a, b, field);
    }
}

// Along the submesh boundary with the submesh on its right the span's left
// is outside: message 19.
TEST_F(SpanWalkTest, WalkBySidesOutsideTheSubmeshIsMessage19) {
    load_grid(dir, field, 4);
    std::vector<Node*> ends = make_loop({{4, 0, 9}, {0, 0, 9}});
    for (Node* n : ends) n->triangle = locate_in_submesh(*n, &submesh.triangles[0]);
    std::vector<Node> trace(1, *ends[0]);
    testing::internal::CaptureStderr();
    EXPECT_EQ(exit_status_of([&] { walk_span_by_sides(*ends[0], *ends[1], trace); }), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\n\n Error:    19 Message: Submesh Gap!.\n");
}

double field_243(double x, double y) { return 0.04 + 0.04 * x + 0.02 * y; }

// A split line found on a 243 x 243 grid of the unit square runs nearly
// along a grid line into a vertex, where the crossing-point walk turns
// between the same three triangles for ever; the trace now ends, through
// the cells it crosses.
TEST_F(SpanWalkTest, TraceThatCirclesAVertexIsTracedBySides) {
    std::vector<Node*> ends =
        make_loop({{0.048569171110967438, 0.47278091905634589, 9}, {0, 0.47325146054919542, 9}});
    std::vector<SubmeshNode> nodes;
    const int columns = 12, rows = 3, first_row = 114;
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i) {
            double x = i / 243.0, y = (first_row + j) / 243.0;
            nodes.push_back({x, y, field_243(x, y)});
        }
    std::vector<SubmeshCorners> triangles;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            int v = j * (columns + 1) + i + 1;
            triangles.push_back({v, v + 1, v + columns + 2});
            triangles.push_back({v, v + columns + 2, v + columns + 1});
        }
    load_test_submesh(dir, nodes, triangles);
    std::vector<Node> trace = trace_segment(*ends[0], *ends[1]);
    expect_sound_trace(trace, *ends[0], *ends[1], field_243);
}

}  // namespace
