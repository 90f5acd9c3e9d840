// Many segments and arcs through one graded grid, checked for what any
// sound trace or walk gives: the ideal count of a linear size field, pieces
// that lie in their triangles, and nodes located in the submesh.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "size/arc_tri.h"
#include "size/barycentric.h"
#include "size/line_tri1.h"
#include "size/point_location.h"
#include "store/geometry_ops.h"
#include "store/submesh.h"
#include "submesh_support.h"

namespace {

double field(double x, double y) { return 0.1 + 0.05 * x + 0.02 * y; }

bool near_triangle(const Point& p, const SubmeshTriangle* t) {
    if (!t) return false;
    double l[3];
    barycentric(p, *t, l);
    return l[0] > -1e-3 && l[1] > -1e-3 && l[2] > -1e-3;
}

class SubmeshSweep : public KiromTest {
protected:
    ScratchDir dir;
    std::mt19937 rng{7};
    double uniform(double from, double to) {
        return std::uniform_real_distribution<double>(from, to)(rng);
    }
};

// Between grid nodes (along edges, diagonals, through corners) and points
// anywhere, the trace sums the exact ideal count of the linear field.
TEST_F(SubmeshSweep, SegmentTracesSumTheExactIdealCount) {
    std::vector<SubmeshNode> points;
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j) points.push_back({i * 0.5, j * 0.5, 9});
    for (int i = 0; i < 40; ++i) points.push_back({uniform(0, 4), uniform(0, 4), 9});
    std::vector<Node*> nodes;
    for (const SubmeshNode& p : points) nodes.push_back(make_loop({p})[0]);
    load_grid(dir, field, 4);
    for (size_t i = 0; i < nodes.size(); i += 2)
        for (size_t j = 1; j < nodes.size(); j += 3) {
            const Node& a = *nodes[i];
            const Node& b = *nodes[j];
            double L = std::hypot(b.x - a.x, b.y - a.y);
            if (L < 1e-3) continue;
            std::vector<Node> trace = trace_segment(a, b);
            double m = 0;
            for (size_t k = 1; k < trace.size(); ++k) {
                double dx = trace[k].x - trace[k - 1].x, dy = trace[k].y - trace[k - 1].y;
                m = m + ideal_count(Piece{std::sqrt(dx * dx + dy * dy), trace[k - 1].size,
                                          trace[k].size, nullptr});
            }
            double exact = ideal_count(Piece{L, field(a.x, a.y), field(b.x, b.y), nullptr});
            ASSERT_NEAR(m, exact, 1e-7 * exact)
                << a.x << " " << a.y << " -> " << b.x << " " << b.y;
        }
}

// Arcs of either sense, some starting or ending at grid nodes: every piece
// but the last runs inside its triangle, the last one inside the end's, and
// the ideal count stays close to the integral of 1/size along the arc.
TEST_F(SubmeshSweep, ArcWalksFollowTheTriangles) {
    struct Ends {
        double ax, ay, bx, by, radius;
    };
    std::vector<Ends> arcs;
    for (int i = 0; i < 600; ++i) {
        double cx = uniform(1, 3), cy = uniform(1, 3), rho = uniform(0.2, 1);
        double start = uniform(0, TWO_PI), sweep = uniform(0.1, 3);
        double ax = cx + rho * std::cos(start), ay = cy + rho * std::sin(start);
        double bx = cx + rho * std::cos(start + sweep), by = cy + rho * std::sin(start + sweep);
        if (i % 3 == 0) ax = std::round(ax * 2) / 2, ay = std::round(ay * 2) / 2;
        if (i % 5 == 1) bx = std::round(bx * 2) / 2, by = std::round(by * 2) / 2;
        double r = std::max(rho, std::hypot(bx - ax, by - ay) / 2 + 0.01);
        if (i % 2) arcs.push_back({ax, ay, bx, by, r});
        else arcs.push_back({bx, by, ax, ay, -r});
    }
    std::vector<std::vector<Node*>> loops;
    for (const Ends& e : arcs)
        loops.push_back(make_loop({{e.ax, e.ay, 9}, {e.bx, e.by, 9}, {2, 2, 9}}));
    load_grid(dir, field, 4);
    int walked = 0;
    for (size_t i = 0; i < arcs.size(); ++i) {
        Arc arc{loops[i][0], loops[i][1], arcs[i].radius, 0, 0, 0, 0, 0};
        current_ops.arc_geometry(arc);
        double rho = std::fabs(arc.radius);
        // Only arcs whose whole circle lies in the grid.
        if (std::min(arc.centre_x, arc.centre_y) < rho ||
            std::max(arc.centre_x, arc.centre_y) > 4 - rho)
            continue;
        double sign = arc.radius < 0 ? -1 : 1;
        double integral = 0;
        for (int k = 0; k < 1000; ++k) {
            Point p;
            current_ops.point_on_arc(arc, sign * (k + 0.5) * arc.arc_length / 1000, p);
            integral = integral + arc.arc_length / 1000 / field(p.x, p.y);
        }
        std::vector<Piece> pieces;
        walk_arc(arc, [&](const Piece& p) { pieces.push_back(p); });
        double pos = 0, m = 0;
        for (size_t k = 0; k < pieces.size(); ++k) {
            const Piece& p = pieces[k];
            Point middle;
            current_ops.point_on_arc(arc, sign * (pos + p.length / 2), middle);
            if (p.length > 0.05) {
                if (k + 1 < pieces.size()) {
                    ASSERT_TRUE(near_triangle(middle, p.triangle)) << "arc " << i << " piece " << k;
                } else {  // the walk did not stop short of the end's triangle
                    ASSERT_TRUE(near_triangle(*arc.b, locate_in_submesh(middle, p.triangle)))
                        << "arc " << i;
                }
            }
            pos = pos + p.length;
            m = m + ideal_count(p);
        }
        ASSERT_NEAR(m, integral, 0.05 * integral) << "arc " << i;
        current_ops.arc_subdivision(arc, 0, 2, NODE_OPEN);
        for (Node* n : nodes_between(*loops[i][0], *loops[i][1]))
            ASSERT_TRUE(point_in_triangle(n->triangle, *n)) << "arc " << i;
        walked += 1;
    }
    EXPECT_GT(walked, 300);
}

}  // namespace
