// The depth-first search for even side counts, as it was before the
// spanning forest, with a step budget; the two choices are the search's own.
#include "parity_oracle.h"

#include <cstddef>
#include <unordered_map>

#include "store/parity_search.h"
#include "store/blocks.h"

namespace {

// Per-domain state of the search: sides still without a count and the sum
// of the counts given so far. Kept in 64 bits so no sum can overflow.
struct Tally {
    int64_t remaining;
    int64_t total;
};

// One position of the search: the side, the tallies it counts in (b is null
// for a side that is not shared, a when the side is shared with its own
// domain), and the choice being tried.
struct Position {
    ContourSide* side;
    Tally* a;
    Tally* b;
    int32_t choice;
    bool second_tried;
};

void change(Position& p, int64_t count, int64_t remaining) {
    p.a->total += count;
    p.a->remaining += remaining;
    if (p.b) {
        p.b->total += count;
        p.b->remaining += remaining;
    }
}

bool closes_badly(const Tally* t) { return t && t->remaining == 0 && t->total % 2 != 0; }
bool closes_badly(const Position& p) { return closes_badly(p.a) || closes_badly(p.b); }

}  // namespace

// Depth first with an explicit stack of positions, so that the depth is not
// bounded by the call stack; the order of trial is that of the recursion
// "first choice, then the second, then give up and let the previous side
// try its next choice".
Trial depth_first_counts(const std::vector<ContourSide*>& list, int64_t budget, std::vector<int32_t>& counts) {
    std::unordered_map<const Domain*, Tally> tallies;
    auto tally_of = [&](const Domain* d) {
        auto found = tallies.try_emplace(d, Tally{d->side_count, 0});
        return &found.first->second;
    };
    std::vector<Position> stack;
    stack.reserve(list.size());
    for (ContourSide* s : list)
        stack.push_back(Position{s, tally_of(s->domain), s->twin_domain ? tally_of(s->twin_domain) : nullptr,
                                 0, false});

    std::size_t k = 0;
    for (;;) {
        if (--budget < 0) return Trial::OverBudget;
        if (k == stack.size()) {
            counts.clear();
            for (Position& p : stack) counts.push_back(p.choice);
            return Trial::Found;
        }
        Position& entered = stack[k];
        entered.choice = first_count_choice(*entered.side);
        entered.second_tried = false;
        change(entered, entered.choice, -1);
        if (!closes_badly(entered)) {
            ++k;
            continue;
        }
        // The choice at k failed: try the next one here, or undo k and go
        // back to the previous position.
        for (;;) {
            Position& p = stack[k];
            if (!p.second_tried) {
                int32_t second = second_count_choice(*p.side, p.choice);
                change(p, int64_t{second} - p.choice, 0);
                p.choice = second;
                p.second_tried = true;
                if (!closes_badly(p)) break;
            }
            change(p, -int64_t{p.choice}, 1);
            if (k == 0) return Trial::None;
            --k;
        }
        ++k;
    }
}
