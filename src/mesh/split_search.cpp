// The search for a loop's best split line, on the worker threads for large loops.
#include "mesh/split_search.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <optional>
#include <vector>

#include "base/rounding.h"
#include "base/job_queue.h"
#include "mesh/loop_visibility.h"
#include "mesh/partial_angle_filter.h"
#include "mesh/seeded_best.h"
#include "mesh/split_angle_floor.h"
#include "mesh/visibility.h"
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

// The loop's geometry through the current operation table.
struct TableGeometry {
    static constexpr bool inlined_defaults = false;
    static bool angle_cosine(const Point&, const Point&, const Point&, AngleCosine&) { return false; }
    static double length(Segment& s) { return current_ops.line_length(s); }
    static double cross(const Point& p, const Point& q) { return current_ops.cross(p, q); }
    static double angle_at(const Point& p, const Point& o, const Point& q) {
        return current_ops.angle_at(p, o, q);
    }
};

// The same with the default operations inlined, and the angles' arc cosine
// arguments known before the arc cosines.
struct DefaultGeometry {
    static constexpr bool inlined_defaults = true;
    static bool angle_cosine(const Point& p, const Point& o, const Point& q, AngleCosine& c) {
        return !plane_coincide(p, q) && plane_angle_cosine(p, o, q, c);
    }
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

// Loops this large have their rows scored through the partial-angle filter
// after a row in which more than half of the pairs passed the bound only to
// fail the partial angles, or in which many chords met the visibility test
// and none passed, as on folded loops. Smaller loops cost less than the
// filter's set-up.
constexpr uint32_t FILTER_NODES = 48;
// Rows scored through the filter before the next unfiltered row, and rows
// with the visibility test first before the next row with it last.
constexpr uint32_t FILTERED_RUN = 64;

// Loops this large have each pair's partial angles bounded from below before
// their arc cosines (split_angle_floor); smaller ones cost less than the
// table of half-angle cosines.
constexpr uint32_t FLOOR_NODES = 32;

// Loops this large start their search from a guess of the best score, where
// the default operations are inlined (the general path stays the reference
// the tests compare with).
constexpr uint32_t GUESS_NODES = 32;
// Rows whose chords halfway round make the guess, evenly spaced over the
// first half of the loop (where every such chord starts).
constexpr uint32_t GUESS_ROWS = 8;
// Guessed chords tried for visibility, best first.
constexpr int GUESS_VISIBILITY_TESTS = 3;
double guess_shift = 0;

// Chords of one search tested by split_line_blocked, in rows that may use the
// filter, after which the loop's prepared visibility test takes over.
constexpr uint32_t GENERAL_TESTS = 4;

// The side that blocked the row's last chord, tested first on the next.
struct SideHint {
    const Node* side = nullptr;
    uint32_t index = UINT32_MAX;
};

// How a pair's visibility is tested: by split_line_blocked, by the loop's
// prepared test (made with the filter, where it is cheaper), not at all
// (passed already), or later by the caller, who tests the element count
// later too (a guess).
enum class Visibility { general, per_loop, passed, later };

struct Candidate {
    SplitLine line;
    double score;
};

// How the rows of one search (or of one worker's run) are scored, and what
// the last rows showed. Every way gives the same pairs; only the time differs.
struct RowPlan {
    uint32_t filtered_left = 0;
    uint32_t visibility_first_left = 0;
    uint32_t general_tests = 0;  // chords tested by split_line_blocked
    std::vector<double> keep;
};

// What became of one row's pairs.
struct RowCounts {
    uint32_t angle_fails = 0;  // passed the bound, failed A's partial angles
    uint32_t angle_passes = 0;
    uint32_t visibility_tests = 0;
    uint32_t accepted = 0;
};

// S of the pairs of one row: the doubled-area contribution of the sides from
// A to B, summed in the loop's order from A's next node on as B advances.
struct SideSum {
    Node* end;
    double S = 0.0;

    explicit SideSum(Node* A) : end(A->next) { S = S + end->area_term; }

    // S up to B, which is the current end or a node after it.
    double to(const Node* B) {
        while (end != B) next();
        return S;
    }

    // S up to the node after the current end.
    double next() {
        end = end->next;
        S = S + end->area_term;
        return S;
    }
};

// One pair's score, built as the search learns the pair: first the terms
// that need no partial angle, t[1] to t[5], then the angle term t[0].
//
// Every weight is non-negative (a term need not be: a reflex contour node's
// weight of -1 makes t[1] negative), and rounded addition, multiplication by
// a non-negative factor and division by a positive one are monotonic. So
// with a lower value of t[0] in place of its own, the weighted sum never
// exceeds the score, and a pair whose bound is not below the threshold
// cannot qualify.
struct PairScore {
    const double* w;
    const Node& A;
    const Node& B;
    double fA, fB;      // openness of A's and of B's angle
    double t[6];

    // t[0] on a loop of more than six nodes, from the differences of the
    // partial angles, dA = |a1 - a2| at A and dB = |a3 - a4| at B: a chord
    // should bisect wide angles at both ends. Node angles are not negative
    // and fA, fB are in [0, 1], so it does not fall as dA or dB grows (where
    // both angles are 0 it is NaN, and so is the score). The bounds take
    // lower values of the differences: 0 for one not known yet, and before
    // an arc cosine a floor of its difference from the argument
    // (split_angle_floor).
    double angle_term(double dA, double dB) const {
        const double d = dB + dA;
        // Differences of 0 add 0, so the first bound costs no division. (The
        // quotient is 0 there too, but for an angles' sum of 0, where a node's
        // angle is not positive and fails its partial angles anyway.)
        return (d == 0 ? 0.0 : d * fB * fA / (A.angle + B.angle)) + 1 - fA * fB;
    }

    // t[0] on a loop of at most six nodes: the four partial angles' distance
    // from right angles. Never below 0, the bound before they are known.
    static double right_angle_term(double a1, double a2, double a3, double a4) {
        return (std::fabs(a4 - HALF_PI) + std::fabs(a3 - HALF_PI) + std::fabs(a2 - HALF_PI) +
                std::fabs(a1 - HALF_PI)) *
               ONE_OVER_TWO_PI;
    }

    // The score with angle term t0, or the bound where t0 bounds it.
    double with(double t0) {
        t[0] = t0;
        return weighted_sum6(t, w);
    }
};

// The loop's per-search quantities, and the scoring of one row: the pairs
// (A, B) for one A, B in enumeration order.
template <class Geometry>
struct RowScorer {
    const uint32_t n;
    Node* const F;
    const double area2;
    const double D;
    const double* const w;
    const bool rounding_scored;
    const bool small;
    const bool check_visibility;
    const double min_angle;
    const double reflex_clearance;
    const bool last_resort;
    // Chords blocked so far, counted in a last resort search.
    mutable uint32_t blocked_chords = 0;
    const LoopTask task;
    const bool may_filter;
    // cos(angle / 2) of the node i places from F, on loops with floors.
    const std::vector<double> half_cosines;
    // cos(min_angle) and cos(angle - min_angle) of the node i places from F,
    // on loops that may use the filter.
    const double min_angle_cosine;
    const std::vector<double> rest_cosines;
    // Made when first needed, or before the rows go to the workers.
    mutable std::optional<PartialAngleFilter> filter;
    mutable std::optional<LoopVisibility> visibility;

    RowScorer(const LoopTask& loop, const double* weights, bool visibility_checked,
              const SplitQuality& quality, bool filter_allowed)
        : n(loop.node_count),
          F(loop.first),
          area2(loop.area2),
          D(bounding_diagonal(loop.first)),
          w(weights),
          rounding_scored(weights[2] != 0.0),
          small(loop.node_count <= 6),
          check_visibility(visibility_checked),
          min_angle(quality.min_partial_angle),
          reflex_clearance(quality.reflex_clearance),
          last_resort(quality.last_resort),
          task(loop),
          may_filter(filter_allowed && loop.node_count >= FILTER_NODES &&
                     partial_angle_filter_applies(loop)),
          half_cosines(Geometry::inlined_defaults && loop.node_count >= FLOOR_NODES
                           ? angle_table(loop, [](double a) { return half_angle_cosine(a); })
                           : std::vector<double>()),
          min_angle_cosine(may_filter ? std::cos(min_angle) : 0),
          rest_cosines(may_filter
                           ? angle_table(loop, [m = min_angle](double a) { return std::cos(a - m); })
                           : std::vector<double>()) {}

    // f of the angle of every node of the loop, from its first on.
    template <class F>
    static std::vector<double> angle_table(const LoopTask& loop, F f) {
        std::vector<double> table;
        table.reserve(loop.node_count);
        const Node* p = loop.first;
        for (uint32_t i = 0; i < loop.node_count; ++i, p = p->next) table.push_back(f(p->angle));
        return table;
    }

    // Whether the partial angle of arc cosine argument c at a node of angle
    // alpha, or the rest of alpha, is below min_angle, as the exact arc
    // cosine would tell (rest_cosine = cos(alpha - min_angle)). Used only to
    // count pairs a floor ruled out, for the choice of scan.
    bool angles_fail(const AngleCosine& c, double alpha, double rest_cosine) const {
        const double rest = alpha - min_angle;
        // Reflex: the angle is 2 pi - acos k, above the limit; its rest is
        // below it where acos k < 2 pi - rest, and cos(2 pi - rest) = cos rest.
        if (c.reflex) return rest < PI || (rest <= TWO_PI && c.k > rest_cosine);
        return c.k > min_angle_cosine || rest < 0 || (rest <= PI && c.k < rest_cosine);
    }

    void prepare_filter() const {
        if (!may_filter || filter) return;
        filter.emplace(task, min_angle);
        prepare_visibility();
    }

    void prepare_visibility() const {
        if (may_filter && check_visibility && !visibility) visibility.emplace(task, reflex_clearance);
    }

    // Calls accept(line, score) for every pair of A's row, in order, that may
    // become the best (score below the threshold, B not A's predecessor, a
    // finite rounding term, visible); accept returns the new threshold. A is
    // the row-th node from F.
    template <class Accept>
    void scan(Node* A, uint32_t row, double threshold, Accept&& accept, RowPlan& plan) const {
        if (plan.filtered_left > 0) {
            plan.filtered_left -= 1;
            scan_filtered(row, threshold, accept, plan);
        } else if (may_filter) {
            scan_unfiltered<true>(A, row, threshold, accept, plan);
        } else {
            scan_unfiltered<false>(A, row, threshold, accept, plan);
        }
    }

    // The row pair by pair; with `counting`, what became of the pairs
    // decides whether the next rows go through the filter. (Both scans stay
    // out of line: inlined into the search, they cost its loop registers.)
    template <bool counting, class Accept>
    [[gnu::noinline]] void scan_unfiltered(Node* A, uint32_t row, double threshold, Accept& accept,
                         RowPlan& plan) const {
        RowCounts counts;
        const Visibility test =
            counting && visibility ? Visibility::per_loop : Visibility::general;
        const double fA = openness(A->angle);
        SideSum sides(A);
        SideHint hint;
        uint32_t k = 1;
        // B, the end of the sides summed, from A.next.next on up to F.prev.
        while (sides.end->next != F) {
            k += 1;
            const double S = sides.next();
            Node* const B = sides.end;
            threshold = score_pair<counting>(A, B, row, k, S, fA, threshold, hint, accept, counts,
                                             test);
        }
        if (!counting) return;
        if (test == Visibility::general) {
            plan.general_tests += counts.visibility_tests;
            if (plan.general_tests >= GENERAL_TESTS) prepare_visibility();
        }
        const uint32_t pairs = k - 1;
        // Many pairs tested for visibility and all blocked: the bound prunes
        // little and most chords are blocked, as on folded loops.
        const bool many_blocked = counts.accepted == 0 && counts.visibility_tests > pairs / 4;
        if (counts.angle_fails > pairs / 2 || many_blocked) {
            prepare_filter();
            plan.filtered_left = FILTERED_RUN;
            if (many_blocked) plan.visibility_first_left = FILTERED_RUN;
        }
    }

    // The same row, with the pairs that surely fail the partial angles
    // skipped; S is summed only as far as a pair that needs it. After a row
    // in which more than three quarters of the pairs with good angles also
    // passed the score, the visibility test comes first for the next rows:
    // there the score prunes little, and on folded loops most of those chords
    // are blocked.
    template <class Accept>
    [[gnu::noinline]] void scan_filtered(uint32_t row, double threshold, Accept& accept, RowPlan& plan) const {
        const bool visibility_first = plan.visibility_first_left > 0;
        if (visibility_first) plan.visibility_first_left -= 1;
        RowCounts counts;
        plan.keep.resize(n);
        filter->mark_row(row, plan.keep.data());
        Node* const A = filter->node(row);
        const double fA = openness(A->angle);
        SideSum sides(A);
        SideHint hint;
        for (uint32_t j = row + 2; j < n; ++j) {
            if (plan.keep[j] == 0 || !filter->end_may_pass(row, j)) continue;
            if (visibility_first && visibility->blocked(row, j, hint.index)) {
                if (last_resort) blocked_chords += 1;
                continue;
            }
            Node* const B = filter->node(j);
            threshold =
                score_pair<true>(A, B, row, j - row, sides.to(B), fA, threshold, hint, accept,
                                 counts, visibility_first ? Visibility::passed : Visibility::per_loop);
        }
        if (check_visibility && !visibility_first &&
            counts.visibility_tests > counts.angle_passes / 4 * 3)
            plan.visibility_first_left = FILTERED_RUN;
    }

    // A guess of the best score (true when made): the best score of the
    // chords halfway round the loop from GUESS_ROWS rows that qualify, each
    // scored as its row's scan scores it (only the few best have their
    // element counts and visibility tested). Any guess leaves the result
    // exact (SeededBest); a good one lets the bounds skip most pairs from the
    // first row on.
    bool guess_best_score(double& guess) const {
        // The best few chords so far, best first.
        Candidate guesses[GUESS_VISIBILITY_TESTS];
        int kept = 0;
        const auto keep = [&](const SplitLine& line, double score) {
            int at = kept < GUESS_VISIBILITY_TESTS ? kept++ : GUESS_VISIBILITY_TESTS;
            for (; at > 0 && score < guesses[at - 1].score; --at)
                if (at < GUESS_VISIBILITY_TESTS) guesses[at] = guesses[at - 1];
            if (at < GUESS_VISIBILITY_TESTS) guesses[at] = Candidate{line, score};
            return NO_SCORE;
        };
        SideHint hint;
        RowCounts counts;
        const uint32_t half = n / 2;
        const uint32_t stride = std::max<uint32_t>(1, half / GUESS_ROWS);
        Node* A = F;
        for (uint32_t row = 0; row + half < n; row += stride) {
            SideSum sides(A);
            Node* B = A;
            for (uint32_t k = 0; k < half; ++k) B = B->next;
            const double fA = openness(A->angle);
            score_pair<false>(A, B, row, half, sides.to(B), fA, NO_SCORE, hint, keep, counts,
                              Visibility::later);
            if (row + half + 1 < n) {
                B = B->next;
                score_pair<false>(A, B, row, half + 1, sides.to(B), fA, NO_SCORE, hint, keep,
                                  counts, Visibility::later);
            }
            for (uint32_t step = 0; step < stride; ++step) A = A->next;
        }
        for (int g = 0; g < kept; ++g) {
            const SplitLine& line = guesses[g].line;
            const Segment chord{line.a, line.b, line.length};
            double x;
            uint32_t R;
            if (!rounded_count(chord, line.k, x, R) || !last_resort_allows(*line.a, *line.b, line.k, R))
                continue;
            if (check_visibility && split_line_blocked(*line.a, *line.b, reflex_clearance))
                continue;
            // That chord scores below this less EPS when its row is scored.
            guess = guesses[g].score + 2 * EPS + guess_shift;
            return std::isfinite(guess);
        }
        return false;
    }

    // The chord's real element count x and x rounded to the parity of k;
    // false where the rounding term |x / R - 1| is not finite, and the pair
    // never qualifies.
    static bool rounded_count(const Segment& chord, uint32_t k, double& x, uint32_t& R) {
        x = current_ops.line_element_count(chord);
        R = round_to_parity(x, k % 2);
        return std::isfinite(std::fabs(x / R - 1));
    }

    // Whether the chord from A to B, k sides after it, with a split line
    // of R elements, is one a last resort search takes (split_search.h).
    bool last_resort_allows(const Node& A, const Node& B, uint32_t k, uint32_t R) const {
        if (!last_resort) return true;
        constexpr double OFF_SIDE = SMALLEST_ANGLE + 1.0e-9;
        return Geometry::angle_at(B, A, *A.next) > OFF_SIDE &&
               Geometry::angle_at(*A.prev, A, B) > OFF_SIDE &&
               Geometry::angle_at(*B.prev, B, A) > OFF_SIDE &&
               Geometry::angle_at(A, B, *B.next) > OFF_SIDE && (n <= 8 || (R < k && R < n - k));
    }

    // Whether a last resort search has met more blocked chords than the
    // loop has nodes, and gives up.
    bool gave_up() const { return last_resort && blocked_chords > n; }

    // The score of the pair (A, B), B k sides after A and m before it, but
    // its angle term: node preference, rounding (0 where unscored), length,
    // area balance and side balance. L is |AB|, x and R the chord's real and
    // rounded element counts, M = cross(B, A), S the area contribution of
    // the sides from A to B and S_back that of the others.
    PairScore pair_terms(const Node& A, const Node& B, uint32_t k, uint32_t m, double fA,
                         double L, double x, uint32_t R, double M, double S,
                         double S_back) const {
        PairScore s{w, A, B, fA, 0, {}};
        s.t[1] = (A.weight + B.weight) * 0.025;
        s.t[2] = rounding_scored ? std::fabs(x / R - 1) : 0.0;
        s.t[3] = L / D;
        const double N = std::fabs(2 * M + S - S_back) / area2;
        const double N3 = N * N * N;
        s.t[4] = 0.9 * N3 + 0.1 * N;
        s.t[5] = std::fabs(static_cast<double>(k) - static_cast<double>(m));
        s.fB = openness(B.angle);
        return s;
    }

    // Scores the pair (A, B), A the row-th node from F and B k sides after
    // it, with S the area contribution of the sides between; returns the
    // threshold, lowered by accept when the pair may become the best. Each
    // bound, tested before the partial angles that would cost more, is the
    // score with a lower value of its angle term (PairScore).
    template <bool counting, class Accept>
    [[gnu::always_inline]] double score_pair(Node* A, Node* B, uint32_t row, uint32_t k,
                                             double S, double fA, double threshold,
                                             SideHint& hint, Accept& accept, RowCounts& counts,
                                             Visibility test = Visibility::general) const {
        const uint32_t m = n - k;
        const double S_back = area2 - S;

        Segment chord{A, B, 0};
        const double L = Geometry::length(chord);
        // With a rounding weight of zero, t[2] adds exactly nothing to a
        // finite score, so the element count is needed only for a pair
        // that qualifies (a non-finite t[2] makes the score NaN, which
        // never does).
        double x = 0;
        uint32_t R = 1;
        if (rounding_scored) {
            x = current_ops.line_element_count(chord);
            R = round_to_parity(x, k % 2);
        }
        const double M = Geometry::cross(*B, *A);
        PairScore s = pair_terms(*A, *B, k, m, fA, L, x, R, M, S, S_back);
        if (!(s.with(small ? 0.0 : s.angle_term(0, 0)) < threshold)) return threshold;

        // Floors of the differences come only on loops of more than six nodes.
        const bool floors = !half_cosines.empty();
        AngleCosine cA;
        const bool cosine_A = floors && Geometry::angle_cosine(*B, *A, *A->next, cA);
        if (cosine_A) {
            const double d = split_angle_floor(cA, A->angle, half_cosines[row]);
            if (d > 0 && !(s.with(s.angle_term(d, 0)) < threshold)) {
                // Counted as the angle test would count it.
                if (counting && angles_fail(cA, A->angle, rest_cosines[row]))
                    counts.angle_fails += 1;
                return threshold;
            }
        }
        const double a1 =
            cosine_A ? angle_from_cosine(cA) : Geometry::angle_at(*B, *A, *A->next);
        const double a2 = A->angle - a1;
        if (a1 < min_angle || a2 < min_angle) {
            if (counting) counts.angle_fails += 1;
            return threshold;
        }
        const double dA = std::fabs(a1 - a2);
        if (!small && !(s.with(s.angle_term(dA, 0)) < threshold)) return threshold;
        AngleCosine cB;
        const bool cosine_B = floors && Geometry::angle_cosine(*B->prev, *B, *A, cB);
        if (cosine_B) {
            const double d = split_angle_floor(cB, B->angle, half_cosines[row + k]);
            if (d > 0 && !(s.with(s.angle_term(dA, d)) < threshold)) {
                if (counting && !angles_fail(cB, B->angle, rest_cosines[row + k]))
                    counts.angle_passes += 1;
                return threshold;
            }
        }
        const double a3 =
            cosine_B ? angle_from_cosine(cB) : Geometry::angle_at(*B->prev, *B, *A);
        const double a4 = B->angle - a3;
        if (a3 < min_angle || a4 < min_angle) return threshold;
        if (counting) counts.angle_passes += 1;

        const double score = s.with(small ? PairScore::right_angle_term(a1, a2, a3, a4)
                                          : s.angle_term(dA, std::fabs(a3 - a4)));

        if (!(score < threshold) || B == A->prev) return threshold;
        if (test == Visibility::later)
            return accept(SplitLine{A, B, L, k, R, x, a1, a2, a3, a4, M + S, S_back - M}, score);
        if (!rounding_scored && !rounded_count(chord, k, x, R)) return threshold;
        if (!last_resort_allows(*A, *B, k, R)) return threshold;
        if (check_visibility && test != Visibility::passed) {
            if (counting) counts.visibility_tests += 1;
            const bool blocked = test == Visibility::per_loop
                                     ? visibility->blocked(row, row + k, hint.index)
                                     : split_line_blocked(*A, *B, reflex_clearance, hint.side);
            if (blocked) {
                if (last_resort) blocked_chords += 1;
                return threshold;
            }
        }
        if (counting) counts.accepted += 1;
        return accept(SplitLine{A, B, L, k, R, x, a1, a2, a3, a4, M + S, S_back - M}, score);
    }
};

// The rows in enumeration order, by the rule; line is set to each pair that
// becomes the best.
template <class Geometry>
void search(const RowScorer<Geometry>& rows, SeededBest& rule, SplitLine& line) {
    RowPlan plan;
    uint32_t row = 0;
    for (Node* A = rows.F; A != rows.F->prev && !rows.gave_up(); A = A->next, ++row) {
        rows.scan(A, row, rule.threshold(), [&](const SplitLine& l, double score) {
            if (rule.offer(score)) line = l;
            return rule.threshold();
        }, plan);
    }
}

// Loops this large have their rows scored on every worker.
constexpr uint32_t PARALLEL_NODES = 256;
// Pairs in one run of rows that a worker takes at a time.
constexpr uint32_t PAIRS_PER_RUN = 8192;

// The runs of one search on the workers: the pairs each kept, and the best
// pair of the runs committed so far, which are a prefix of the runs in order.
struct RunCommits {
    std::mutex mutex;
    std::vector<std::vector<Candidate>> kept;
    std::vector<bool> scored;
    size_t committed = 0;
    SeededBest& rule;
    SplitLine& line;
    std::atomic<double> threshold;

    RunCommits(size_t runs, SeededBest& r, SplitLine& l)
        : kept(runs), scored(runs, false), rule(r), line(l), threshold(r.threshold()) {}

    // Marks the run scored and offers to the rule, in order, the kept pairs
    // of every run from the first uncommitted one up to the next one not yet
    // scored that score below its threshold then.
    void commit(size_t run) {
        std::lock_guard<std::mutex> lock(mutex);
        scored[run] = true;
        for (; committed < kept.size() && scored[committed]; ++committed) {
            for (const Candidate& c : kept[committed])
                if (c.score < rule.threshold() && rule.offer(c.score)) line = c.line;
            std::vector<Candidate>().swap(kept[committed]);
        }
        threshold.store(rule.threshold(), std::memory_order_relaxed);
    }
};

// The same search with the rows scored in runs on the workers: each worker
// takes the next run of consecutive rows and keeps, in order, every pair of
// it that may become the best. The rule's threshold only falls along the
// enumeration, so a pair that becomes the best scores below the threshold
// after any prefix of the runs before its own: a run starts from the
// threshold after the runs committed when it starts. It also scores below
// every pair kept before it in its run (which either became the best or did
// not, and then no pair scoring more does, or the rule is ambiguous
// already), so a worker tightens its threshold to each pair it keeps, and
// the kept pairs, offered in enumeration order, give the rule's result of
// the sequential search.
template <class Geometry>
void search_on_workers(const RowScorer<Geometry>& rows, SeededBest& rule, SplitLine& line) {
    std::vector<Node*> starts;
    for (Node* A = rows.F; A != rows.F->prev; A = A->next) starts.push_back(A);
    // Run 0 is the first row alone, scored before the others start, so that
    // they start from its best.
    const size_t run_rows = std::max<size_t>(1, PAIRS_PER_RUN / rows.n);
    const size_t runs = 1 + (starts.size() - 1 + run_rows - 1) / run_rows;
    RunCommits commits(runs, rule, line);
    const auto score_run = [&](size_t run, RowPlan& plan) {
        std::vector<Candidate>& mine = commits.kept[run];
        const size_t from = run == 0 ? 0 : 1 + (run - 1) * run_rows;
        const size_t to = run == 0 ? 1 : std::min(starts.size(), from + run_rows);
        double t = commits.threshold.load(std::memory_order_relaxed);
        for (size_t r = from; r < to; ++r)
            rows.scan(starts[r], static_cast<uint32_t>(r), t,
                      [&](const SplitLine& line, double score) {
                          mine.push_back(Candidate{line, score});
                          t = score;
                          return t;
                      },
                      plan);
        commits.commit(run);
    };
    RowPlan first_plan;
    score_run(0, first_plan);
    std::atomic<size_t> next_run{1};
    share_work([&](int) {
        RowPlan plan;
        for (size_t run; (run = next_run.fetch_add(1, std::memory_order_relaxed)) < runs;)
            score_run(run, plan);
    });
}

// The best pair, from the guess where one is made and it leaves the result
// exact, else from nothing.
template <class Geometry>
bool find_best(const RowScorer<Geometry>& rows, bool on_workers, SplitLine& best) {
    const auto run = [&](SeededBest& rule, SplitLine& line) {
        if (on_workers)
            search_on_workers(rows, rule, line);
        else
            search(rows, rule, line);
    };
    SplitLine line{};
    double guess;
    if (Geometry::inlined_defaults && rows.n >= GUESS_NODES && rows.guess_best_score(guess)) {
        SeededBest rule = SeededBest::from_guess(guess);
        run(rule, line);
        if (rows.gave_up()) return false;
        if (rule.exact()) {
            best = line;
            return true;
        }
    }
    SeededBest rule = SeededBest::from_score(NO_SCORE);
    run(rule, line);
    if (rows.gave_up()) return false;
    if (rule.found()) best = line;
    return rule.found();
}

}  // namespace

void set_split_guess_shift(double shift) { guess_shift = shift; }

bool find_split_line(const LoopTask& task, const double* weights, bool check_visibility,
                     SplitLine& best, const SplitQuality& quality) {
    // On the plane geometry the operations are inlined, and nothing the
    // search calls writes anywhere, so rows may be scored on several threads.
    if (!plane_geometry(current_ops))
        return find_best(RowScorer<TableGeometry>(task, weights, check_visibility, quality, false),
                         false, best);
    const RowScorer<DefaultGeometry> rows(task, weights, check_visibility, quality, true);
    const bool on_workers =
        sharing_workers() > 1 && task.node_count >= PARALLEL_NODES && !quality.last_resort;
    if (on_workers) rows.prepare_filter();
    return find_best(rows, on_workers, best);
}
