// The examination of drawn loops against exact integer geometry, and the
// curve tests where rounding could decide.
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <tuple>

#include "io/contour_file.h"
#include "store/blocks.h"
#include "store/drawn_loops.h"
#include "store/side_curve.h"
#include "store/side_split.h"
#include "test_support.h"

namespace {

using P = std::pair<int64_t, int64_t>;

int64_t orient(P a, P b, P c) { return (b.first - a.first) * (c.second - a.second) - (b.second - a.second) * (c.first - a.first); }

// c lies on the closed segment ab (a != b).
bool on_segment(P a, P b, P c) {
    return orient(a, b, c) == 0 && std::min(a.first, b.first) <= c.first && c.first <= std::max(a.first, b.first) &&
           std::min(a.second, b.second) <= c.second && c.second <= std::max(a.second, b.second);
}

// Whether the closed segments meet, and whether they meet in a point that
// is an end of neither (they cross, or touch inside both).
struct Contact {
    bool meet;
    bool inside_both;
};

Contact contact(P a, P b, P c, P d) {
    int64_t o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
    if (o1 == 0 && o2 == 0) {  // collinear: they meet where an end lies on the other
        bool meet = on_segment(a, b, c) || on_segment(a, b, d) || on_segment(c, d, a) || on_segment(c, d, b);
        return {meet, false};
    }
    bool proper = ((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0));
    bool meet = proper || on_segment(a, b, c) || on_segment(a, b, d) || on_segment(c, d, a) || on_segment(c, d, b);
    return {meet, proper};
}

int64_t cross(P a, P b) { return a.first * b.second - a.second * b.first; }
int64_t dot(P a, P b) { return a.first * b.first + a.second * b.second; }
P minus(P a, P b) { return {a.first - b.first, a.second - b.second}; }
bool same_direction(P a, P b) { return cross(a, b) == 0 && dot(a, b) > 0; }

// x lies strictly inside the counter-clockwise turn from a to b.
bool inside_turn(P a, P b, P x) {
    if (cross(a, b) > 0) return cross(a, x) > 0 && cross(x, b) > 0;
    if (cross(a, b) < 0) return !(cross(b, x) >= 0 && cross(x, a) >= 0);
    return cross(a, x) > 0;  // a half turn
}

// Two loops passing through one point (directions back and ahead) cross
// there when each has one direction of the other strictly on each side.
bool interleave(std::pair<P, P> p, std::pair<P, P> q) {
    for (P x : {q.first, q.second})
        if (same_direction(x, p.first) || same_direction(x, p.second)) return false;
    return inside_turn(p.first, p.second, q.first) != inside_turn(p.first, p.second, q.second);
}

struct Verdict {
    bool fault = false;
    std::set<std::tuple<uint32_t, uint32_t, int64_t, int64_t>> splits;  // domain, side, point
};

// Every pair of sides, by the rules of the drawn loops, in exact arithmetic.
Verdict brute_force(const std::vector<std::vector<P>>& loops) {
    Verdict v;
    struct Side {
        uint32_t domain, side;
        P a, b;
    };
    std::vector<Side> sides;
    for (uint32_t d = 0; d < loops.size(); ++d) {
        const auto& l = loops[d];
        if (l.size() < 3) v.fault = true;
        for (uint32_t k = 0; k < l.size(); ++k) {
            sides.push_back({d, k, l[k], l[(k + 1) % l.size()]});
            if (l[k] == l[(k + 1) % l.size()]) v.fault = true;
        }
    }
    if (v.fault) return v;
    for (std::size_t i = 0; i < sides.size(); ++i)
        for (std::size_t j = i + 1; j < sides.size(); ++j) {
            const Side& s = sides[i];
            const Side& t = sides[j];
            Contact c = contact(s.a, s.b, t.a, t.b);
            if (!c.meet) continue;
            if (s.domain == t.domain) {
                std::size_t n = loops[s.domain].size();
                const P* joint = t.side == (s.side + 1) % n ? &s.b : s.side == (t.side + 1) % n ? &s.a : nullptr;
                // Sides that follow each other may meet only at their joint:
                // straight ones only there, collinear ones unless one turns
                // back along the other.
                bool collinear = orient(s.a, s.b, t.a) == 0 && orient(s.a, s.b, t.b) == 0;
                const P& t_far = joint && *joint == t.a ? t.b : t.a;
                const P& s_far = joint && *joint == s.a ? s.b : s.a;
                bool back = collinear && (on_segment(s.a, s.b, t_far) || on_segment(t.a, t.b, s_far));
                if (!joint || back) v.fault = true;
                continue;
            }
            if (c.inside_both) v.fault = true;
            bool collinear = orient(s.a, s.b, t.a) == 0 && orient(s.a, s.b, t.b) == 0;
            if (!collinear) {
                // Non-collinear sides meeting at an end of one but inside the other.
                bool at_s_end = on_segment(t.a, t.b, s.a) || on_segment(t.a, t.b, s.b);
                bool at_t_end = on_segment(s.a, s.b, t.a) || on_segment(s.a, s.b, t.b);
                if (!at_s_end && !at_t_end) v.fault = true;
            }
            for (const P& e : {t.a, t.b})
                if (on_segment(s.a, s.b, e) && e != s.a && e != s.b) v.splits.insert({s.domain, s.side, e.first, e.second});
            for (const P& e : {s.a, s.b})
                if (on_segment(t.a, t.b, e) && e != t.a && e != t.b) v.splits.insert({t.domain, t.side, e.first, e.second});
        }
    if (!v.fault) {
        // Passes through each point: at every vertex, and inside every side
        // that another domain's vertex meets.
        std::map<P, std::vector<std::pair<uint32_t, std::pair<P, P>>>> passes;
        for (uint32_t d = 0; d < loops.size(); ++d) {
            const auto& l = loops[d];
            for (std::size_t k = 0; k < l.size(); ++k) {
                P at = l[k], back = l[(k + l.size() - 1) % l.size()], ahead = l[(k + 1) % l.size()];
                passes[at].push_back({d, {minus(back, at), minus(ahead, at)}});
            }
        }
        for (const auto& [d, side, x, y] : v.splits) {
            const auto& l = loops[d];
            P at{x, y}, a = l[side], b = l[(side + 1) % l.size()];
            passes[at].push_back({d, {minus(a, at), minus(b, at)}});
        }
        for (const auto& [at, list] : passes)
            for (std::size_t i = 0; i < list.size(); ++i)
                for (std::size_t j = i + 1; j < list.size(); ++j)
                    if (list[i].first != list[j].first && interleave(list[i].second, list[j].second)) v.fault = true;
    }
    if (v.fault) v.splits.clear();
    return v;
}

std::string contour(const std::vector<std::vector<P>>& loops, double scale, double offset) {
    std::string text = std::to_string(loops.size()) + "\n0\n";
    for (const auto& l : loops) {
        text += std::to_string(l.size()) + "\n";
        for (std::size_t k = 0; k < l.size(); ++k) {
            char line[96];
            std::snprintf(line, sizeof line, "%.17g %.17g 0.5 0\n", offset + l[k].first * scale,
                          offset + l[k].second * scale);
            text += line;
            if (k > 0) text += "lin\n";
        }
        text += "lin\n";
    }
    return text;
}

}  // namespace

using DrawnLoopsExact = KiromTest;

// Random loops of integer vertices on a small grid, so that vertices on
// sides, collinear sides, repeated points and crossings at vertices are
// common; read at several scales and far from the origin, the examination
// must agree with exact arithmetic on every fault and every split.
TEST_F(DrawnLoopsExact, AgreesWithExactArithmeticOnRandomGridLoops) {
    std::mt19937 rng(20270104);
    const struct {
        double scale, offset;
    } placements[] = {{1, 0}, {0.001, 0}, {0.1, 1000}, {1024, -3e6}};
    int faults = 0, splits = 0, cases = 0;
    ScratchDir dir;
    for (int round = 0; round < 2000; ++round) {
        int domains = 1 + static_cast<int>(rng() % 3);
        int grid = 3 + static_cast<int>(rng() % 5);
        std::vector<std::vector<P>> loops;
        for (int d = 0; d < domains; ++d) {
            std::vector<P> l;
            int n = 3 + static_cast<int>(rng() % 4);
            if (rng() % 2) {  // an axis-parallel rectangle: loops that share, touch and meet
                int64_t x0 = rng() % grid, y0 = rng() % grid, w = 1 + rng() % 3, h = 1 + rng() % 3;
                l = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
            } else {
                for (int k = 0; k < n; ++k) l.push_back({static_cast<int64_t>(rng() % grid), static_cast<int64_t>(rng() % grid)});
            }
            loops.push_back(l);
        }
        Verdict exact = brute_force(loops);
        const auto& at = placements[round % 4];
        reset_program_state();
        set_exit_handler([](int status) { throw ProgramExit{status}; });
        read_contour_file(dir.write("c.dat", contour(loops, at.scale, at.offset)).c_str());
        DrawnLoops found = examine_drawn_loops();
        std::string shown = contour(loops, 1, 0);
        ASSERT_EQ(found.fault.kind != LoopFault::None, exact.fault) << shown << "scale " << at.scale;
        Verdict seen;
        for (const SideSplit& s : found.splits)
            seen.splits.insert({s.side.domain, s.side.side, std::llround((s.at.x - at.offset) / at.scale),
                                std::llround((s.at.y - at.offset) / at.scale)});
        EXPECT_EQ(seen.splits, exact.splits) << shown;
        faults += exact.fault;
        splits += !exact.splits.empty();
        cases += 1;
    }
    // The generator reaches both verdicts and splits.
    EXPECT_GT(faults, cases / 10);
    EXPECT_GT(cases - faults, cases / 10);
    EXPECT_GT(splits, cases / 50);
}

// Nearly straight arcs keep their precision: the bulge of an arc of radius
// 10^5 over a unit chord (1.25e-6) is far above the tolerance, and its
// middle lies on it while its chord's middle does not.
TEST(SideCurve, NearlyStraightArcsAndTangentsAreDecidedByDistance) {
    const double tol = 3.725290298461914e-09;
    SideCurve flat = side_curve({0, 0}, {1, 0}, 1e5, 9.5e-7);
    ASSERT_TRUE(flat.arc);
    double sagitta = 0.25 / (1e5 + std::sqrt(1e10 - 0.25));
    EXPECT_TRUE(on_curve(flat, {0.5, -sagitta}, tol));
    EXPECT_FALSE(on_curve(flat, {0.5, 0}, tol));
    EXPECT_FALSE(on_curve(flat, {0.5, -sagitta + 4 * tol}, tol));
    Point mid = curve_midpoint(flat, flat.a, flat.b);
    EXPECT_NEAR(mid.y, -sagitta, 1e-15);
    // A line along the chord meets the arc only at its ends; one through its
    // middle crosses it.
    EXPECT_EQ(curve_meetings(flat, side_curve({-1, 0}, {2, 0}, 0, 0), tol).size(), 2u);
    std::vector<Meeting> across = curve_meetings(flat, side_curve({0.5, 1}, {0.5, -1}, 0, 0), tol);
    ASSERT_EQ(across.size(), 1u);
    EXPECT_NEAR(across[0].at.y, -sagitta, 1e-10);
    // Flatter than flat_below: the chord.
    EXPECT_FALSE(side_curve({0, 0}, {1, 0}, 1e7, 9.5e-7).arc);
    // A line tangent to a half circle's bottom, and one just clear of it.
    SideCurve half = side_curve({-1, 0}, {1, 0}, 1, 0);
    std::vector<Meeting> touch = curve_meetings(half, side_curve({-2, -1}, {2, -1}, 0, 0), tol);
    ASSERT_EQ(touch.size(), 1u);
    EXPECT_TRUE(touch[0].tangent);
    EXPECT_TRUE(curve_meetings(half, side_curve({-2, -1 - 4 * tol}, {2, -1 - 4 * tol}, 0, 0), tol).empty());
    // Two circles touching from outside and from inside.
    SideCurve left = side_curve({0, 1}, {0, -1}, 1, 0);    // bulges to x = -1
    SideCurve right = side_curve({-2, -1}, {-2, 1}, 1, 0);  // bulges to x = -1
    std::vector<Meeting> outside = curve_meetings(left, right, tol);
    ASSERT_EQ(outside.size(), 1u);
    EXPECT_TRUE(outside[0].tangent);
    EXPECT_NEAR(outside[0].at.x, -1, 1e-12);
    SideCurve inner = side_curve({-0.5, 0.5}, {-0.5, -0.5}, 0.5, 0);  // bulges to x = -1
    EXPECT_EQ(curve_meetings(left, inner, tol).size(), 1u);
}

// A split side: the new vertex between its ends in the loop and the side
// table, with the meeting vertex's size and the side's code; an arc's two
// parts keep its radius.
TEST_F(DrawnLoopsExact, SplitSidesKeepTheirCodeKindAndCircle) {
    ScratchDir dir;
    read_contour_file(dir.write("c.dat",
                                "3\n0\n"
                                "4\n0 0 0.3 1\n2 0 0.1 1\nlin\n2 1 0.1 7\nlin\n0 1 0.3 2\nlin\nlin\n"
                                "4\n0 1 0.3 0\n1 1 0.2 0\nlin\n1 2 0.2 0\nlin\n0 2 0.3 0\nlin\nlin\n"
                                "2\n-1 -2 0.2 0\n1 -2 0.2 0\nlin\narc\n1\n")
                          .c_str());
    // The half disc below meets nothing.
    DrawnLoops found = examine_drawn_loops();
    ASSERT_EQ(found.fault.kind, LoopFault::None);
    ASSERT_EQ(found.splits.size(), 1u);
    split_drawn_sides(found.splits);
    Domain& d = domain_table[0];
    ASSERT_EQ(d.side_count, 5u);
    const Node* v = d.sides[2]->end;
    EXPECT_EQ(v->x, 1);
    EXPECT_EQ(v->y, 1);
    EXPECT_EQ(v->size, 0.2);
    EXPECT_EQ(node_code(v->flags), 7u);
    EXPECT_EQ(d.sides[3]->start, v);
    EXPECT_EQ(d.sides[3]->end->x, 0);
    EXPECT_EQ(d.sides[3]->kind, SIDE_LINE);
    for (uint32_t k = 0; k < 5; ++k) {
        EXPECT_EQ(d.sides[k]->end, d.sides[(k + 1) % 5]->start);
        EXPECT_EQ(d.sides[k]->start->next, d.sides[k]->end);
        EXPECT_EQ(d.sides[k]->end->prev, d.sides[k]->start);
    }

    reset_program_state();
    read_contour_file(dir.write("c.dat",
                                "2\n0\n2\n-1 0 0.2 0\n1 0 0.2 3\nlin\narc\n1\n"
                                "4\n1 0 0.2 0\n2 0 0.2 0\nlin\n2 2 0.2 0\nlin\n0.6 0.8 0.15 0\nlin\narc\n-1\n")
                          .c_str());
    found = examine_drawn_loops();
    ASSERT_EQ(found.splits.size(), 1u);
    split_drawn_sides(found.splits);
    Domain& disc = domain_table[0];
    ASSERT_EQ(disc.side_count, 3u);
    for (uint32_t k : {1u, 2u}) {
        EXPECT_EQ(disc.sides[k]->kind, SIDE_ARC);
        EXPECT_EQ(disc.sides[k]->radius, 1);
        EXPECT_EQ(node_code(disc.sides[k]->start->flags), 3u);
    }
    EXPECT_EQ(disc.sides[1]->end->size, 0.15);
}
