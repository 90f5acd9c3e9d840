// The test for a submesh that folds over itself.
#include "size/submesh_fold.h"

#include <cmath>
#include <vector>

#include "size/barycentric.h"
#include "store/geometry_ops.h"
#include "store/submesh.h"

namespace {

// The angle of t at corner k, between 0 and pi.
double corner_angle(const SubmeshTriangle& t, int k) {
    const Node& o = *t.corners[k];
    const Node& p = *t.corners[(k + 1) % 3];
    const Node& q = *t.corners[(k + 2) % 3];
    double ux = p.x - o.x, uy = p.y - o.y;
    double vx = q.x - o.x, vy = q.y - o.y;
    return std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy);
}

bool same_sense_everywhere() {
    bool first_positive = false;
    for (uint32_t i = 0; i < submesh.triangle_count; ++i) {
        const SubmeshTriangle& t = submesh.triangles[i];
        bool positive = twice_signed_area(*t.corners[0], *t.corners[1], *t.corners[2]) > 0;
        if (i == 0) first_positive = positive;
        else if (positive != first_positive) return false;
    }
    return true;
}

}  // namespace

bool submesh_folds() {
    if (!same_sense_everywhere()) return true;
    // The angles of the triangles at each vertex, summed; and whether an
    // edge at the vertex has a triangle on one side only.
    std::vector<double> turn(submesh.node_count, 0.0);
    std::vector<bool> on_boundary(submesh.node_count, false);
    for (uint32_t i = 0; i < submesh.triangle_count; ++i) {
        const SubmeshTriangle& t = submesh.triangles[i];
        for (int k = 0; k < 3; ++k) {
            size_t v = static_cast<size_t>(t.corners[k] - submesh.nodes);
            turn[v] = turn[v] + corner_angle(t, k);
            if (!t.neighbours[k]) {
                on_boundary[v] = true;
                on_boundary[static_cast<size_t>(t.corners[(k + 1) % 3] - submesh.nodes)] = true;
            }
        }
    }
    // Round an inner vertex the triangles close up after a whole number of
    // turns, so anything past one and a half is at least two.
    constexpr double BOUNDARY_SLACK = 9.5367431640625e-07;  // 2^-20
    for (uint32_t v = 0; v < submesh.node_count; ++v) {
        if (on_boundary[v] ? turn[v] > TWO_PI + BOUNDARY_SLACK : turn[v] > 1.5 * TWO_PI)
            return true;
    }
    return false;
}
