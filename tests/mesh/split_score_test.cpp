// The split search chooses the chord that the score, evaluated term by term
// as written, makes the best: the same chord with the same bits, on loops
// small and large, convex and notched, through every shortcut of the search.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "base/rounding.h"
#include "base/workers.h"
#include "loop_fixture.h"
#include "mesh/split_search.h"
#include "store/geometry_ops.h"
#include "test_support.h"

namespace {

double openness(double alpha) {
    if (alpha > 2.356194490192345) return 1;
    if (alpha < 1.5707963267948966) return 0;
    return (alpha - 1.5707963267948966) * 1.2732395447351628;
}

// Every pair in enumeration order, scored from the loop alone; false where
// none qualifies.
bool reference_split(const std::vector<Node*>& loop, const double* w, SplitLine& best) {
    const uint32_t n = static_cast<uint32_t>(loop.size());
    Node* const F = loop[0];
    double area2 = 0.0;
    double xmin = F->x, xmax = F->x, ymin = F->y, ymax = F->y;
    for (const Node* p : loop) {
        area2 = area2 + p->area_term;
        xmin = std::min(xmin, p->x);
        xmax = std::max(xmax, p->x);
        ymin = std::min(ymin, p->y);
        ymax = std::max(ymax, p->y);
    }
    const double D = std::sqrt((xmax - xmin) * (xmax - xmin) + (ymax - ymin) * (ymax - ymin));
    const double half_pi = 1.5707963267948966;
    double best_score = 1.0e9;
    bool found = false;
    for (Node* A = F; A != F->prev; A = A->next) {
        double S = 0.0;
        S = S + A->next->area_term;
        uint32_t k = 1;
        for (Node* B = A->next->next; B != F; B = B->next) {
            k += 1;
            S = S + B->area_term;
            const uint32_t m = n - k;
            const double S_back = area2 - S;
            Segment chord{A, B, 0};
            const double L = current_ops.line_length(chord);
            const double x = current_ops.line_element_count(chord);
            const uint32_t R = round_to_parity(x, k % 2);
            const double a1 = current_ops.angle_at(*B, *A, *A->next);
            const double a2 = A->angle - a1;
            const double a3 = current_ops.angle_at(*B->prev, *B, *A);
            const double a4 = B->angle - a3;
            const double fA = openness(A->angle), fB = openness(B->angle);
            if (a1 < 0.1 || a2 < 0.1 || a3 < 0.1 || a4 < 0.1) continue;
            const double M = current_ops.cross(*B, *A);
            double t[6];
            if (n <= 6)
                t[0] = (std::fabs(a4 - half_pi) + std::fabs(a3 - half_pi) +
                        std::fabs(a2 - half_pi) + std::fabs(a1 - half_pi)) *
                       0.15915494309189535;
            else
                t[0] = (std::fabs(a3 - a4) + std::fabs(a1 - a2)) * fB * fA /
                           (A->angle + B->angle) +
                       1 - fA * fB;
            t[1] = (A->weight + B->weight) * 0.025;
            t[2] = std::fabs(x / R - 1);
            t[3] = L / D;
            const double N = std::fabs(2 * M + S - S_back) / area2;
            t[4] = 0.9 * (N * N * N) + 0.1 * N;
            t[5] = std::fabs(static_cast<double>(k) - static_cast<double>(m));
            double score = 0.0;
            for (int i = 0; i < 6; ++i) score = score + t[i] * w[i];
            if (score < best_score - std::ldexp(1.0, -28) && B != A->prev) {
                best_score = score;
                best = SplitLine{A, B, L, k, R, x, a1, a2, a3, a4, M + S, S_back - M};
                found = true;
            }
        }
    }
    return found;
}

class SplitScore : public KiromTest {};

TEST_F(SplitScore, SearchChoosesTheReferenceChord) {
    // Star-shaped loops of 5 to 300 nodes, mildly to deeply notched, at
    // scales from 10^-3 to 10^3, with sizes that make the chords' element
    // counts matter; and a graded rectangle.
    std::vector<std::vector<Node*>> loops;
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 120; ++i) {
        const int n = i < 100 ? 5 + i % 60 : 300;
        const double notch = 0.6 * unit(rng);
        const double scale = std::pow(10.0, 6 * unit(rng) - 3);
        std::vector<LoopPoint> pts;
        for (int j = 0; j < n; ++j) {
            const double r = scale * (1 - notch * unit(rng));
            const double a = TWO_PI * (j + 0.4 * unit(rng)) / n;
            pts.push_back({r * std::cos(a), r * std::sin(a)});
        }
        loops.push_back(make_loop(pts, scale * (0.05 + 0.3 * unit(rng))));
    }
    loops.push_back(make_polygon({{0, 0}, {4, 0}, {4, 1}, {0, 1}}, {40, 8, 40, 8}, 0.1,
                                 {0.2, 0.05, 0.05, 0.2}));
    int found = 0;
    for (const std::vector<Node*>& loop : loops) {
        SplitLine expected{};
        const bool any = reference_split(loop, WEIGHTS_DEFAULT, expected);
        found += any;
        for (int workers : {1, 8}) {
            set_worker_count(workers);
            SplitLine line{};
            ASSERT_EQ(find_split_line(loop_task(loop[0]), WEIGHTS_DEFAULT, false, line), any)
                << loop.size() << " nodes";
            if (any) {
                EXPECT_EQ(std::memcmp(&line, &expected, sizeof line), 0)
                    << loop.size() << " nodes, " << workers << " workers";
            }
        }
        set_worker_count(1);
    }
    EXPECT_GT(found, 100);
}

TEST_F(SplitScore, SwitchesChordWhereTheScoreDoes) {
    // A star-shaped loop whose one node moves along a line, as far as where
    // the reference's choice changes to within a unit in the last place: on
    // both sides of that point two chords' scores are as close as the rule
    // lets them be, so any change of a term's bits moves the point. Loops
    // of 6 nodes (right angles wanted), 10 and 40 (the search's shortcuts).
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (const int n : {6, 10, 40}) {
        int switches = 0;
        for (int attempt = 0; attempt < 20 && switches < 2; ++attempt) {
            std::vector<LoopPoint> pts;
            for (int j = 0; j < n; ++j) {
                const double r = 1 - 0.4 * unit(rng);
                const double a = TWO_PI * (j + 0.3 * unit(rng)) / n;
                pts.push_back({r * std::cos(a), r * std::sin(a)});
            }
            const int moved = n / 2;
            const LoopPoint from = pts[moved];
            const LoopPoint to{from.x * 0.6, from.y * 0.6};
            const auto loop_at = [&](double s) {
                std::vector<LoopPoint> at = pts;
                at[moved] = {from.x + s * (to.x - from.x), from.y + s * (to.y - from.y)};
                return make_loop(at, 0.3);
            };
            // The reference's chord at s, as the indices of its ends.
            const auto chosen = [&](double s) {
                const std::vector<Node*> loop = loop_at(s);
                SplitLine line{};
                EXPECT_TRUE(reference_split(loop, WEIGHTS_DEFAULT, line));
                const auto index = [&](const Node* p) {
                    return std::find(loop.begin(), loop.end(), p) - loop.begin();
                };
                return std::pair(index(line.a), index(line.b));
            };
            const auto low = chosen(0);
            if (chosen(1) == low) continue;
            double lo = 0, hi = 1;
            for (double mid = 0.5; mid > lo && mid < hi; mid = lo + (hi - lo) / 2)
                (chosen(mid) == low ? lo : hi) = mid;
            for (const double s : {lo, hi}) {
                const std::vector<Node*> loop = loop_at(s);
                SplitLine expected{}, line{};
                ASSERT_TRUE(reference_split(loop, WEIGHTS_DEFAULT, expected));
                ASSERT_TRUE(find_split_line(loop_task(loop[0]), WEIGHTS_DEFAULT, false, line));
                EXPECT_EQ(std::memcmp(&line, &expected, sizeof line), 0) << n << " nodes at " << s;
            }
            switches += 1;
        }
        EXPECT_EQ(switches, 2) << n << " nodes";
    }
}

}  // namespace
