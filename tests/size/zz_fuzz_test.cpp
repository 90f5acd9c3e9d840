/*
 * Runs large numbers of segments and arcs through a 4 x 4 grid and compares the element counts
 * summed over their pieces with the integral of 1/size. Segments have a closed form for that
 * integral; arcs are integrated numerically. Fixed seeds repeat the same random sequence on each
 * run. Each arc is also subdivided, and the nodes placed on it are checked for parity, number and
 * triangle.
 */
#include <cmath>
#include <random>
#include <vector>
#include "size/line_tri1.h"
#include "size/arc_tri.h"
#include "size/point_location.h"
#include "size/barycentric.h"
#include "size/submesh.h"
#include "store/geometry_ops.h"
#include "store/nodes.h"
#include "submesh_support.h"

namespace {
// Linear, so the size also varies linearly along a straight segment, and at least 0.1 on the grid,
// so 1/size stays finite.
double field(double x, double y) { return 0.1 + 0.05 * x + 0.02 * y; }

class Fuzz : public KiromTest { protected: ScratchDir dir; };

TEST_F(Fuzz, Lines) {
    std::vector<SubmeshNode> pts;
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(0, 4);
    // Half steps put these 81 points on grid nodes, edge midpoints and diagonal midpoints, where a
    // trace meets vertices and edges exactly. The size 9 does not belong to the field, so the sums
    // agree only if the ends take their sizes from the submesh.
    for (int i = 0; i <= 8; ++i) for (int j = 0; j <= 8; ++j) pts.push_back({i * 0.5, j * 0.5, 9});
    for (int i = 0; i < 60; ++i) pts.push_back({u(rng), u(rng), 9});
    std::vector<Node*> nodes;
    for (auto& p : pts) { nodes.push_back(make_loop({p})[0]); }
    load_grid(dir, field, 4);
    int checked = 0;
    for (size_t i = 0; i < nodes.size(); i += 1)
        for (size_t j = 0; j < nodes.size(); j += 3) {
            if (i == j) continue;
            Node& a = *nodes[i]; Node& b = *nodes[j];
            if (std::hypot(a.x - b.x, a.y - b.y) < 1e-3) continue;
            std::vector<Node> trace = trace_segment(a, b);
            double m = 0;
            for (size_t k = 1; k < trace.size(); ++k) {
                double dx = trace[k].x - trace[k-1].x, dy = trace[k].y - trace[k-1].y;
                double l = std::sqrt(dx*dx+dy*dy);
                double s0 = trace[k-1].size, s1 = trace[k].size;
                // Integral of 1/size over a piece with linear size: length 1 from 0.1 to 0.2 gives
                // ln 2 / 0.1 = 6.93. Nearly equal sizes would divide by almost zero, so they use l
                // / s0.
                m += std::fabs(s0 - s1) < 3.7e-9 ? l / s0 : std::log(s1/s0)*l/(s1-s0);
            }
            double L = std::hypot(b.x - a.x, b.y - a.y);
            double sa = field(a.x, a.y), sb = field(b.x, b.y);
            // The same integral over the whole segment. Integrals add up, so where the trace cuts
            // the segment must not change the sum.
            double exact = std::fabs(sa - sb) < 1e-12 ? L / sa : std::log(sb/sa)*L/(sb-sa);
            ASSERT_NEAR(m, exact, 1e-7 * exact) << a.x << "," << a.y << " -> " << b.x << "," << b.y << " pts " << trace.size();
            ++checked;
        }
    std::printf("checked %d\n", checked);
}
}
namespace {
TEST_F(Fuzz, Arcs) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 1);
    struct Case { double ax, ay, bx, by, r; };
    std::vector<Case> cases;
    for (int i = 0; i < 4000; ++i) {
        // Centre in 1..3 and radius at most 1 keep the original circle within the grid; the sweep
        // stays below half a turn.
        double cx = 1 + 2 * u(rng), cy = 1 + 2 * u(rng);
        double rho = 0.2 + 0.8 * u(rng);
        double t0 = 6.283 * u(rng), sweep = 0.1 + 2.9 * u(rng);
        bool snap = i % 3 == 0;
        double ax = cx + rho * std::cos(t0), ay = cy + rho * std::sin(t0);
        double bx = cx + rho * std::cos(t0 + sweep), by = cy + rho * std::sin(t0 + sweep);
        if (snap) { ax = std::round(ax * 2) / 2; ay = std::round(ay * 2) / 2; }
        if (i % 5 == 1) { bx = std::round(bx * 2) / 2; by = std::round(by * 2) / 2; }
        double half = std::hypot(bx - ax, by - ay) / 2;
        // Snapping can stretch the chord beyond the old diameter. A half chord of 1.05 needs a
        // radius above that, so 1.06 is used and a circle through both ends still exists.
        double r = std::max(rho, half + 0.01);
        // Even cases swap the ends and negate the radius, which describes the same arc run in the
        // other direction.
        if (i % 2) cases.push_back({ax, ay, bx, by, r}); else cases.push_back({bx, by, ax, ay, -r});
    }
    std::vector<std::vector<Node*>> loops;
    for (auto& c : cases) loops.push_back(make_loop({{c.ax, c.ay, 9}, {c.bx, c.by, 9}, {2, 2, 9}}));
    load_grid(dir, field, 4);
    int done = 0; double worst = 0; int bad = 0; int outside = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        Arc arc{loops[i][0], loops[i][1], cases[i].r, 0, 0, 0, 0, 0};
        current_ops.arc_geometry(arc);
        // Snapped ends move the circle, so it is tested again and skipped if it leaves the grid,
        // where the field has no triangles.
        if (arc.centre_x - std::fabs(arc.radius) < 0 || arc.centre_x + std::fabs(arc.radius) > 4 ||
            arc.centre_y - std::fabs(arc.radius) < 0 || arc.centre_y + std::fabs(arc.radius) > 4) continue;
        // numerical integral of 1/size
        double sign = arc.radius < 0 ? -1 : 1, m = 0; int K = 2000;
        // Midpoint rule over 2000 equal steps; positions along the arc are negative for a negative
        // radius.
        for (int k = 0; k < K; ++k) { Point p; current_ops.point_on_arc(arc, sign * (k + 0.5) * arc.arc_length / K, p); m += arc.arc_length / K / field(p.x, p.y); }
        double mw = 0, lw = 0; int npieces = 0, idx = 0;
        // A first walk only counts the pieces, so the second can recognise the last one, which is
        // left out of the triangle check.
        walk_arc(arc, [&](const Piece&) { npieces++; });
        walk_arc(arc, [&](const Piece& p) {
            bool last = ++idx == npieces;
            if (p.length > 0.05 && !last) {
                Point mid; current_ops.point_on_arc(arc, sign * (lw + p.length / 2), mid);
                double l[3]; barycentric(mid, *p.triangle, l);
                if (l[0] < -1e-3 || l[1] < -1e-3 || l[2] < -1e-3) { outside++; std::printf("outside case %zu\n", i); }
            }
            // lw has to grow after the check above, which uses it as the position where the
            // current piece begins.
            mw += ideal_count(p); lw += p.length; });
        worst = std::max(worst, std::fabs(mw / m - 1));
        if (std::fabs(mw / m - 1) > 0.02) { bad++; std::printf("case %zu mw %g m %g lw %g L %g\n", i, mw, m, lw, arc.arc_length); }
        current_ops.arc_subdivision(arc, 0, 2, NODE_OPEN);
        std::vector<Node*> placed = nodes_between(*loops[i][0], *loops[i][1]);
        int count = placed.size() + 1;
        ASSERT_EQ(count % 2, 0);
        // An even count can miss the ideal by about 1: for m = 5.1 both 4 and 6 pass. The minimum
        // of 2 is exempt, since m = 0.5 would already differ by 1.5.
        if (count > 2) ASSERT_LE(std::fabs(count - m), 1.2) << i << " m " << m;
        for (Node* n : placed) ASSERT_TRUE(point_in_triangle(n->triangle, *n)) << i;

        ++done;
    }
    std::printf("arcs %d worst %g bad %d outside %d\n", done, worst, bad, outside);
}
}
