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

}  // namespace

bool find_split_line(const LoopTask& task, const double* weights, bool check_visibility,
                     SplitLine& best, const SplitQuality& quality) {
    const double min_angle = quality.min_partial_angle;
    const uint32_t n = task.node_count;
    Node* const F = task.first;
    const double D = bounding_diagonal(F);
    double best_score = NO_SCORE;
    bool found = false;
    const bool rounding_scored = weights[2] != 0.0;

    for (Node* A = F; A != F->prev; A = A->next) {
        // S: doubled-area contribution of the sides from A to B, grown as B advances.
        double S = 0.0;
        S = S + A->next->area_term;
        uint32_t k = 1;
        for (Node* B = A->next->next; B != F; B = B->next) {
            k += 1;
            S = S + B->area_term;
            const uint32_t m = n - k;
            const double S_back = task.area2 - S;

            // The partial-angle test first: the operations skipped for a
            // rejected pair have no side effects.
            const double a1 = current_ops.angle_at(*B, *A, *A->next);
            const double a2 = A->angle - a1;
            if (a1 < min_angle || a2 < min_angle) continue;
            const double a3 = current_ops.angle_at(*B->prev, *B, *A);
            const double a4 = B->angle - a3;
            if (a3 < min_angle || a4 < min_angle) continue;

            Segment chord{A, B, 0};
            const double L = current_ops.line_length(chord);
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
            const double fA = openness(A->angle);
            const double fB = openness(B->angle);

            const double M = current_ops.cross(*B, *A);
            double t[6];
            if (n <= 6)
                t[0] = (std::fabs(a4 - HALF_PI) + std::fabs(a3 - HALF_PI) +
                        std::fabs(a2 - HALF_PI) + std::fabs(a1 - HALF_PI)) *
                       ONE_OVER_TWO_PI;
            else
                t[0] = (std::fabs(a3 - a4) + std::fabs(a1 - a2)) * fB * fA /
                           (A->angle + B->angle) +
                       1 - fA * fB;
            t[1] = (A->weight + B->weight) * 0.025;
            t[2] = rounding_scored ? std::fabs(x / R - 1) : 0.0;
            t[3] = L / D;
            const double N = std::fabs(2 * M + S - S_back) / task.area2;
            const double N3 = N * N * N;
            t[4] = 0.9 * N3 + 0.1 * N;
            t[5] = std::fabs(static_cast<double>(k) - static_cast<double>(m));
            const double score = weighted_sum6(t, weights);

            if (!(score < best_score - EPS) || B == A->prev) continue;
            if (!rounding_scored) {
                x = current_ops.line_element_count(chord);
                R = round_to_parity(x, k % 2);
                if (!std::isfinite(std::fabs(x / R - 1))) continue;
            }
            if (!(check_visibility && split_line_blocked(*A, *B, quality.reflex_clearance))) {
                best_score = score;
                found = true;
                best = SplitLine{A, B, L, k, R, x, a1, a2, a3, a4, M + S, S_back - M};
            }
        }
    }
    return found;
}
