// Even side counts: the first assignment in list order, found over a
// spanning forest of the sides instead of by trial.
#include "store/parity_search.h"

#include <cstddef>
#include <cstdint>
#include <numeric>
#include <unordered_map>

#include "base/rounding.h"
#include "store/blocks.h"

// The order of preference. Each side has two choices, the first
// (its ideal count rounded) and the second (one element more or less), of
// opposite parities; write x_k = 0 when side k takes its first choice and
// x_k = 1 for its second. Assignments are ordered lexicographically over
// (x_1, ..., x_n) in list order: the assignment wanted is the least one
// that leaves every loop even, the one a depth-first trial of the first
// choice before the second, side after side, would reach first.
//
// Which sides count in which loop. A domain's loop closes at the side that
// brings its number of sides still without a count to exactly zero (a side
// shared with its own domain takes two of them at once); its total is then
// the sum of the counts of its sides up to there, a side shared with its
// own domain counted twice. A loop that never reaches zero is never
// checked.
//
// The graph. Each closing domain is a vertex, and one more vertex, the
// ground, has no condition. Side k is an edge between its two ends: an end
// is the domain's vertex when k counts in that domain's loop, the ground
// otherwise (no twin, or after the domain's loop closed). A side shared
// with its own domain adds twice its count, an even number whatever it
// takes, so it is a loop edge, and so is an edge from ground to ground.
// The condition at vertex v is: the sum of x_k over the edges at v equals
// b_v, the parity of the sum of the first choices there (mod 2).
//
// The proof. Let G_k be the graph of the sides k, ..., n. Fix x_1, ...,
// x_{k-1} so that the rest can still be completed. The completions of
// (x_k, ..., x_n) are one solution plus any solution of the same system
// with every b_v = 0, that is, any set of edges of G_k in which every
// vertex other than the ground has an even degree (the ground's degree is
// then even too): the cycle space of G_k. It holds a set with edge k if
// and only if k lies on a cycle of G_k (two sides to the ground close one
// through it), that is, if and only if the ends of k are connected in
// G_{k+1}. So when they are, both values of x_k
// can be completed and the least assignment takes x_k = 0, its first
// choice; otherwise x_k is forced. Joining the sides into a forest of
// components from the last to the first (union-find) thus marks the free
// sides: those whose ends are already joined. The least assignment gives
// every free side its first choice, and the forest's edges then have a
// single solution, found from the leaves towards each tree's root (the
// ground for the tree that holds it). A solution exists if and only if
// every component without the ground has an even sum of b_v, and that sum
// always is even: each of its sides has two domain ends and adds its first
// choice's parity to both (a loop edge twice to one). So every side list
// has an assignment. Time: one union-find pass and one walk of the forest.

namespace {

// Leaves room for the second choice n + 1 in a 32-bit count. A side asking
// for that many elements could not be placed by any node pool anyway.
constexpr uint32_t LARGEST_FIRST_CHOICE = 2147483646u;

constexpr uint32_t GROUND = 0;
constexpr std::size_t NEVER = static_cast<std::size_t>(-1);

class Components {
public:
    explicit Components(std::size_t n) : parent_(n) { std::iota(parent_.begin(), parent_.end(), uint32_t{0}); }

    uint32_t find(uint32_t v) {
        while (parent_[v] != v) {
            parent_[v] = parent_[parent_[v]];
            v = parent_[v];
        }
        return v;
    }

    // Joins the components of u and v; false when they were one already.
    bool join(uint32_t u, uint32_t v) {
        u = find(u);
        v = find(v);
        if (u == v) return false;
        parent_[v] = u;
        return true;
    }

private:
    std::vector<uint32_t> parent_;
};

struct Edge {
    uint32_t u, v;
};

// The vertices of the domains in order of first appearance (from 1), and
// each side's two ends.
std::vector<Edge> side_edges(const std::vector<ContourSide*>& list, uint32_t& vertex_count) {
    std::unordered_map<const Domain*, uint32_t> vertex;
    std::vector<int64_t> remaining(1, 0);
    auto vertex_of = [&](const Domain* d) {
        auto found = vertex.try_emplace(d, static_cast<uint32_t>(remaining.size()));
        if (found.second) remaining.push_back(d->side_count);
        return found.first->second;
    };
    std::vector<Edge> ends(list.size());
    for (std::size_t k = 0; k < list.size(); ++k) {
        uint32_t a = vertex_of(list[k]->domain);
        uint32_t b = list[k]->twin_domain ? vertex_of(list[k]->twin_domain) : GROUND;
        remaining[a] -= 1;
        if (b != GROUND) remaining[b] -= 1;
        ends[k] = Edge{a, b};
    }
    // Where each loop closes: the last side that brings it to zero, found
    // by running the counts back up from the end.
    std::vector<std::size_t> closes(remaining.size(), NEVER);
    for (std::size_t k = list.size(); k-- > 0;) {
        Edge e = ends[k];
        if (remaining[e.u] == 0 && closes[e.u] == NEVER) closes[e.u] = k;
        if (e.v != GROUND && remaining[e.v] == 0 && closes[e.v] == NEVER) closes[e.v] = k;
        remaining[e.u] += 1;
        if (e.v != GROUND) remaining[e.v] += 1;
    }
    for (std::size_t k = 0; k < list.size(); ++k) {
        Edge& e = ends[k];
        if (closes[e.u] == NEVER || k > closes[e.u]) e.u = GROUND;
        if (e.v != GROUND && (closes[e.v] == NEVER || k > closes[e.v])) e.v = GROUND;
    }
    vertex_count = static_cast<uint32_t>(remaining.size());
    return ends;
}

}  // namespace

int32_t first_count_choice(const ContourSide& s) {
    uint32_t n = truncate_count(s.ideal_count + 0.5);
    if (n == 0) n = 1;
    if (n > LARGEST_FIRST_CHOICE) n = LARGEST_FIRST_CHOICE;
    return static_cast<int32_t>(n);
}

int32_t second_count_choice(const ContourSide& s, int32_t n) {
    if (n > s.ideal_count && n > 1) return n - 1;
    return n + 1;
}

void assign_counts(const std::vector<ContourSide*>& list) {
    uint32_t vertex_count = 0;
    std::vector<Edge> ends = side_edges(list, vertex_count);
    std::vector<int32_t> first(list.size());
    std::vector<char> need(vertex_count, 0);
    for (std::size_t k = 0; k < list.size(); ++k) {
        first[k] = first_count_choice(*list[k]);
        char odd = static_cast<char>(first[k] & 1);
        need[ends[k].u] ^= odd;
        need[ends[k].v] ^= odd;
    }

    // The forest, joined from the last side to the first.
    Components components(vertex_count);
    std::vector<std::vector<std::size_t>> tree_sides(vertex_count);
    for (std::size_t k = list.size(); k-- > 0;) {
        if (!components.join(ends[k].u, ends[k].v)) continue;
        tree_sides[ends[k].u].push_back(k);
        tree_sides[ends[k].v].push_back(k);
    }

    // Each tree in order from its root, then its sides solved from the
    // leaves up: the side to a vertex's parent makes up that vertex's need,
    // which leaves every root but the ground with an even need.
    std::vector<char> second(list.size(), 0);
    std::vector<uint32_t> order;
    std::vector<std::size_t> parent_side(vertex_count, NEVER);
    std::vector<char> seen(vertex_count, 0);
    order.reserve(vertex_count);
    for (uint32_t root = 0; root < vertex_count; ++root) {
        if (seen[root]) continue;
        seen[root] = 1;
        std::size_t from = order.size();
        order.push_back(root);
        for (std::size_t i = from; i < order.size(); ++i) {
            uint32_t v = order[i];
            for (std::size_t k : tree_sides[v]) {
                uint32_t w = ends[k].u == v ? ends[k].v : ends[k].u;
                if (seen[w]) continue;
                seen[w] = 1;
                parent_side[w] = k;
                order.push_back(w);
            }
        }
    }
    for (std::size_t i = order.size(); i-- > 0;) {
        uint32_t v = order[i];
        std::size_t k = parent_side[v];
        if (k == NEVER || !need[v]) continue;
        second[k] = 1;
        need[ends[k].u] ^= 1;
        need[ends[k].v] ^= 1;
    }

    for (std::size_t k = 0; k < list.size(); ++k)
        list[k]->count = second[k] ? second_count_choice(*list[k], first[k]) : first[k];
}
