#include "mesh/split_search.h"

#include <cmath>

#include "mesh/mesh_reflex.h"
#include "mesh/node_class.h"
#include "store/geometry_ops.h"

namespace {

constexpr double HALF_PI = 1.5707963267948966;
constexpr double THREE_QUARTER_PI = 2.356194490192345;
constexpr double FOUR_OVER_PI = 1.2732395447351628;
constexpr double ONE_OVER_TWO_PI = 0.15915494309189535;
constexpr double MIN_PARTIAL_ANGLE = 0.1;
constexpr double NO_SCORE = 1.0e9;

// 0 below a right angle, 1 above 3/4 pi, linear between.
double openness(double alpha) {
    if (alpha > THREE_QUARTER_PI) return 1;
    if (alpha < HALF_PI) return 0;
    return (alpha - HALF_PI) * FOUR_OVER_PI;
}

// Diagonal of the loop's bounding box: the length scale of the score.
double bounding_diagonal(const Node* first) {
    double xmin = first->x, xmax = first->x, ymin = first->y, ymax = first->y;
    for (const Node* p = first->next; p != first; p = p->next) {
        if (p->x < xmin) xmin = p->x;
        if (p->x > xmax) xmax = p->x;
        if (p->y < ymin) ymin = p->y;
        if (p->y > ymax) ymax = p->y;
    }
    double dx = xmax - xmin;
    double dy = ymax - ymin;
    return std::sqrt(dx * dx + dy * dy);
}

// The loop's geometry through the current operation table.
struct TableGeometry {
    static double length(Segment& s) { return current_ops.line_length(s); }
    static double cross(const Point& p, const Point& q) { return current_ops.cross(p, q); }
    static double angle_at(const Point& p, const Point& o, const Point& q) {
        return current_ops.angle_at(p, o, q);
    }
};

// The same with the default operations inlined.
struct DefaultGeometry {
    static double length(Segment& s) {
        s.length = plane_length(*s.a, *s.b);
        return s.length;
    }
    static double cross(const Point& p, const Point& q) { return plane_cross(p, q); }
    static double angle_at(const Point& p, const Point& o, const Point& q) {
        if (plane_coincide(p, q)) return TWO_PI;
        return plane_angle_at(p, o, q);
    }
};

bool uses_default_geometry() {
    return current_ops.line_length == default_line_length && current_ops.cross == default_cross &&
           current_ops.angle_at == default_angle_at &&
           current_ops.points_coincide == default_points_coincide;
}

// Every term and weight of the score is non-negative and rounded addition is
// monotonic, so the weighted sum of all terms but the angle term t1, added in
// the score's order, never exceeds the score. A pair whose bound is not below
// the best score less the tie margin cannot become the best, and is left
// before its two arc cosines.
template <class Geometry>
bool search(const LoopTask& task, const double* w, bool check_visibility, SplitLine& best) {
    const uint32_t n = task.node_count;
    Node* const F = task.first;
    const double area2 = task.area2;
    const double D = bounding_diagonal(F);
    const bool rounding_scored = w[2] != 0.0;
    const bool small = n <= 6;
    double best_score = NO_SCORE;
    double threshold = best_score - EPS;
    bool found = false;

    for (Node* A = F; A != F->prev; A = A->next) {
        const double fA = openness(A->angle);
        // S: doubled-area contribution of the sides from A to B, grown as B advances.
        double S = 0.0;
        S = S + A->next->area_term;
        uint32_t k = 1;
        for (Node* B = A->next->next; B != F; B = B->next) {
            k += 1;
            S = S + B->area_term;
            const uint32_t m = n - k;
            const double S_back = area2 - S;

            Segment chord{A, B, 0};
            const double L = Geometry::length(chord);
            // With a rounding weight of zero, t3 adds exactly nothing to a
            // finite score, so the element count is needed only for a pair
            // that becomes the best (a non-finite t3 makes the score NaN,
            // which never does).
            double x = 0;
            uint32_t R = 1;
            if (rounding_scored) {
                x = current_ops.line_element_count(chord);
                R = round_to_parity(x, k % 2);
            }
            const double M = Geometry::cross(*B, *A);
            double t[6];
            t[1] = (A->weight + B->weight) * 0.025;
            t[2] = rounding_scored ? std::fabs(x / R - 1) : 0.0;
            t[3] = L / D;
            const double N = std::fabs(2 * M + S - S_back) / area2;
            const double N3 = N * N * N;
            t[4] = 0.9 * N3 + 0.1 * N;
            t[5] = std::fabs(static_cast<double>(k) - static_cast<double>(m));
            double bound = 0.0;
            for (int i = 1; i < 6; ++i) bound = bound + t[i] * w[i];
            if (!(bound < threshold)) continue;

            const double a1 = Geometry::angle_at(*B, *A, *A->next);
            const double a2 = A->angle - a1;
            if (a1 < MIN_PARTIAL_ANGLE || a2 < MIN_PARTIAL_ANGLE) continue;
            const double a3 = Geometry::angle_at(*B->prev, *B, *A);
            const double a4 = B->angle - a3;
            if (a3 < MIN_PARTIAL_ANGLE || a4 < MIN_PARTIAL_ANGLE) continue;

            const double fB = openness(B->angle);
            if (small)
                t[0] = (std::fabs(a4 - HALF_PI) + std::fabs(a3 - HALF_PI) +
                        std::fabs(a2 - HALF_PI) + std::fabs(a1 - HALF_PI)) *
                       ONE_OVER_TWO_PI;
            else
                t[0] = (std::fabs(a3 - a4) + std::fabs(a1 - a2)) * fB * fA /
                           (A->angle + B->angle) +
                       1 - fA * fB;
            const double score = weighted_sum6(t, w);

            if (!(score < threshold) || B == A->prev) continue;
            if (!rounding_scored) {
                x = current_ops.line_element_count(chord);
                R = round_to_parity(x, k % 2);
                if (!std::isfinite(std::fabs(x / R - 1))) continue;
            }
            if (!(check_visibility && split_line_blocked(*A, *B))) {
                best_score = score;
                threshold = best_score - EPS;
                found = true;
                best = SplitLine{A, B, L, k, R, x, a1, a2, a3, a4, M + S, S_back - M};
            }
        }
    }
    return found;
}

}  // namespace

bool find_split_line(const LoopTask& task, const double* weights, bool check_visibility,
                     SplitLine& best) {
    if (uses_default_geometry()) return search<DefaultGeometry>(task, weights, check_visibility, best);
    return search<TableGeometry>(task, weights, check_visibility, best);
}
