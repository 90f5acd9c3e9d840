// The mesh repair's untangling: free corners moved by a compass search.
#include <cmath>
#include <initializer_list>

#include "improve/element_quality.h"
#include "improve/mesh_repair.h"

namespace {

// Bounds the rounds of one search, each calling quality up to eight times; the caller's budget can
// end it sooner.
constexpr int32_t MAX_TRIES = 200;
// The search stops once its step is this fraction of the first one.
constexpr double SMALLEST_STEP = 1.0e-6;
constexpr double DIAGONAL = 0.7071067811865476;  // 1/sqrt(2)
constexpr double DIRECTIONS[8][2] = {{1, 0},         {DIAGONAL, DIAGONAL}, {0, 1},
                                     {-DIAGONAL, DIAGONAL}, {-1, 0},       {-DIAGONAL, -DIAGONAL},
                                     {0, -1},        {DIAGONAL, -DIAGONAL}};

// The mean length of the element sides at p.
double mean_side(const Node& p) {
    double sum = 0;
    int32_t count = 0;
    for (int32_t i = 0; i < p.element_count; ++i) {
        const Element& e = *p.elements[i];
        if (e.flags & ELEM_DELETED) continue;
        int32_t k = corner_position(e, &p);
        // From corner k, offsets 1 and 3 reach the next and previous corners; k + 2, across the
        // diagonal, is no side. A side shared by two live elements counts twice.
        for (int32_t side : {1, 3}) {
            const Node& q = *e.nodes[(k + side) % 4];
            double dx = q.x - p.x, dy = q.y - p.y;
            sum = sum + std::sqrt(dx * dx + dy * dy);
            count += 1;
        }
    }
    // With no live elements the zero makes the search's first step zero, so its loop never runs
    // and p stays put.
    return count == 0 ? 0 : sum / count;
}

}  // namespace

double compass_search(Node& p, double step, const std::function<double()>& quality,
                      SearchBudget& budget) {
    double best = quality();
    // Twenty halvings end the search, since 2^-20 is about 0.95e-6.
    const double last_step = step * SMALLEST_STEP;
    for (int32_t tries = 0; tries < MAX_TRIES && step > last_step && budget.tries > 0; ++tries) {
        budget.tries -= 1;
        const double x = p.x, y = p.y;
        double best_x = x, best_y = y;
        for (const auto& d : DIRECTIONS) {
            // Trials move p itself because quality takes no position; each starts from x, y, not
            // from the best so far.
            p.x = x + step * d[0];
            p.y = y + step * d[1];
            double q = quality();
            // Strict, so a tie never moves p and the step can shrink.
            if (q > best) {
                best = q;
                best_x = p.x;
                best_y = p.y;
            }
        }
        // p still stands at the last direction tried.
        p.x = best_x;
        p.y = best_y;
        if (best_x == x && best_y == y) step = step * 0.5;
    }
    return best;
}

bool untangle_node(Node& p, SearchBudget& budget) {
    const double side = mean_side(p);
    // Fixed before p moves, so all scores share one scale.
    const double scale2 = side * side;
    const double start = star_score(p, scale2);
    return compass_search(p, side * 0.25, [&] { return star_score(p, scale2); }, budget) > start;
}
