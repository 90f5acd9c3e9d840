// The split search's shortcuts on large loops (the partial-angle filter and
// the per-loop visibility test) rule out only chords the exact tests reject,
// and leave the search's result unchanged to the bit.
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "base/workers.h"
#include "loop_fixture.h"
#include "mesh/loop_visibility.h"
#include "mesh/partial_angle_filter.h"
#include "mesh/split_search.h"
#include "mesh/visibility.h"
#include "store/geometry_ops.h"
#include "test_support.h"

namespace {

const SplitQuality QUALITIES[] = {SPLIT_QUALITY_STANDARD, {0.05, 0.25}, {0.02, 0.1}, {0.005, 0.0}};

// The default angle_at behind another pointer: the search then takes its
// general path, which has neither shortcut.
double copied_angle_at(const Point& p, const Point& o, const Point& q) {
    return default_angle_at(p, o, q);
}

class SplitSearchFilter : public KiromTest {
protected:
    // Loops of 60 to 300 nodes (the largest is searched on the workers):
    // folded (random points in random order), star-shaped with deep
    // notches, a zigzag band, and spiral strips whose size is well above
    // their spacing (each reflex node reaches over its neighbours), one of
    // them far from the origin.
    std::vector<std::vector<Node*>> loops() {
        std::vector<std::vector<Node*>> all;
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (int count : {60, 90, 120, 300}) {
            std::vector<LoopPoint> pts;
            for (int i = 0; i < count; ++i) pts.push_back({10 * unit(rng), 3 * unit(rng)});
            all.push_back(make_loop(pts, count / 200.0));
        }
        for (int k = 0; k < 3; ++k) {
            std::vector<LoopPoint> pts;
            const int n = 80 + 30 * k;
            for (int i = 0; i < n; ++i) {
                const double r = (i % 2 ? 1.0 : 0.3) + 0.5 * unit(rng);
                const double t = TWO_PI * i / n;
                pts.push_back({r * std::cos(t), r * std::sin(t)});
            }
            all.push_back(make_loop(pts, 0.1 + 0.2 * k));
        }
        std::vector<LoopPoint> band;
        for (int i = 0; i <= 40; ++i) band.push_back({0.25 * i, i % 2 ? 1.0 : 0.0});
        for (int i = 40; i >= 0; --i) band.push_back({0.25 * i, (i % 2 ? 1.0 : 0.0) + 0.05});
        all.push_back(make_loop(band, 0.1));
        for (const double shift : {0.0, 1e5}) {
            std::vector<LoopPoint> inner, outer;
            for (int i = 0; i <= 60; ++i) {
                const double t = 2.5 * TWO_PI * i / 60, r = 1 + 0.1 * t;
                inner.push_back({shift + (r - 0.1) * std::cos(t), (r - 0.1) * std::sin(t)});
                outer.push_back({shift + (r + 0.1) * std::cos(t), (r + 0.1) * std::sin(t)});
            }
            std::vector<LoopPoint> strip(inner.rbegin(), inner.rend());
            strip.insert(strip.end(), outer.begin(), outer.end());
            all.push_back(make_loop(strip, 1.0));
        }
        return all;
    }
};

TEST_F(SplitSearchFilter, RulesOutOnlyChordsWhoseAnglesFail) {
    // Besides the loops, fans whose chords from the first node leave a
    // partial angle within 10^-7 of each limit, as angle_at gives it.
    std::vector<std::vector<Node*>> all = loops();
    const Point before{-1, 1}, apex{0, 0}, after{1, 0};
    const double apex_angle = default_angle_at(before, apex, after);
    for (const SplitQuality& q : QUALITIES) {
        const double m = q.min_partial_angle;
        std::vector<LoopPoint> fan{{apex.x, apex.y}, {after.x, after.y}};
        for (double limit : {m, apex_angle - m})
            for (double d : {-1e-7, -1e-9, 0.0, 1e-9, 1e-7}) {
                // angle_at takes the arc cosine of 0.999999 times the cosine.
                const double phi = std::acos(std::cos(limit + d) / 0.999999);
                fan.push_back({2 * std::cos(phi), 2 * std::sin(phi)});
            }
        fan.push_back({before.x, before.y});
        all.push_back(make_loop(fan));
    }
    int ruled_out = 0;
    for (const std::vector<Node*>& loop : all) {
        const uint32_t n = static_cast<uint32_t>(loop.size());
        for (const SplitQuality& q : QUALITIES) {
            const double m = q.min_partial_angle;
            const PartialAngleFilter filter(loop_task(loop[0]), m);
            std::vector<double> keep(n);
            for (uint32_t i = 0; i + 2 < n; ++i) {
                filter.mark_row(i, keep.data());
                const Node& A = *loop[i];
                for (uint32_t j = i + 2; j < n; ++j) {
                    const Node& B = *loop[j];
                    const double a1 = current_ops.angle_at(B, A, *A.next);
                    const double a3 = current_ops.angle_at(*B.prev, B, A);
                    if (keep[j] == 0) {
                        ++ruled_out;
                        EXPECT_TRUE(a1 < m || A.angle - a1 < m) << i << "-" << j << " m " << m;
                    }
                    if (!filter.end_may_pass(i, j)) {
                        ++ruled_out;
                        EXPECT_TRUE(a3 < m || B.angle - a3 < m) << i << "-" << j << " m " << m;
                    }
                }
            }
        }
    }
    EXPECT_GT(ruled_out, 10000);
}

TEST_F(SplitSearchFilter, VisibilityAsTheGeneralTestGivesIt) {
    int blocked = 0, clear = 0;
    for (const std::vector<Node*>& loop : loops()) {
        const uint32_t n = static_cast<uint32_t>(loop.size());
        for (const SplitQuality& q : QUALITIES) {
            const LoopVisibility visibility(loop_task(loop[0]), q.reflex_clearance);
            for (uint32_t i = 0; i + 2 < n; ++i) {
                uint32_t hint = UINT32_MAX;
                for (uint32_t j = i + 2; j < n; ++j) {
                    const bool expected =
                        split_line_blocked(*loop[i], *loop[j], q.reflex_clearance);
                    ASSERT_EQ(visibility.blocked(i, j, hint), expected) << i << "-" << j;
                    ++(expected ? blocked : clear);
                }
            }
        }
    }
    EXPECT_GT(blocked, 1000);
    EXPECT_GT(clear, 1000);
}

TEST_F(SplitSearchFilter, SearchGivesTheGeneralPathsChord) {
    for (const std::vector<Node*>& loop : loops()) {
        const LoopTask task = loop_task(loop[0]);
        for (const SplitQuality& q : QUALITIES) {
            for (bool visibility : {false, true}) {
                current_ops.angle_at = copied_angle_at;
                SplitLine general{};
                const bool found = find_split_line(task, WEIGHTS_DEFAULT, visibility, general, q);
                current_ops.angle_at = default_angle_at;
                for (int workers : {1, 8}) {
                    set_worker_count(workers);
                    SplitLine fast{};
                    EXPECT_EQ(find_split_line(task, WEIGHTS_DEFAULT, visibility, fast, q), found);
                    if (found) {
                        EXPECT_EQ(std::memcmp(&general, &fast, sizeof fast), 0) << workers;
                    }
                }
                set_worker_count(1);
            }
        }
    }
}

TEST_F(SplitSearchFilter, AnyGuessGivesTheGeneralPathsChord) {
    // Guesses far below the best (no pair below them), just below it (the
    // best may tie an unknown one), exact, and far above it; the largest
    // loop is searched on the workers.
    for (const double shift : {-0.5, -1.5 * EPS, 0.0, 1.0}) {
        set_split_guess_shift(shift);
        for (const std::vector<Node*>& loop : loops()) {
            const LoopTask task = loop_task(loop[0]);
            for (bool visibility : {false, true}) {
                current_ops.angle_at = copied_angle_at;
                SplitLine general{};
                const bool found = find_split_line(task, WEIGHTS_DEFAULT, visibility, general);
                current_ops.angle_at = default_angle_at;
                for (int workers : {1, 8}) {
                    set_worker_count(workers);
                    SplitLine fast{};
                    EXPECT_EQ(find_split_line(task, WEIGHTS_DEFAULT, visibility, fast), found);
                    if (found) {
                        EXPECT_EQ(std::memcmp(&general, &fast, sizeof fast), 0)
                            << shift << " " << workers;
                    }
                }
                set_worker_count(1);
            }
        }
    }
    set_split_guess_shift(0);
}

}  // namespace
