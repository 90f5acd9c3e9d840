// The free nodes in rounds that can move at the same time.
#include "improve/smoothing_rounds.h"

#include <algorithm>

#include "improve/smoothing.h"
#include "improve/smoothing_step.h"
#include "store/nodes.h"

SmoothingRounds make_smoothing_rounds() {
    const int32_t count = node_pool.count();
    // Round of each free node by pool index; -1 for nodes that never move.
    std::vector<int32_t> round(count, -1);
    for (int32_t i = 0; i < count; ++i)
        if (!(node_pool.at(i).flags & FIXED_FOR_SMOOTHING)) round[i] = 0;
    int32_t rounds = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (round[i] < 0) continue;
        const Node& p = node_pool.at(i);
        // After the earlier nodes p reads, and (raised when they were visited)
        // after the earlier nodes that read p; so p's round is final here.
        auto earlier = [&](const Node& q) {
            int32_t j = node_pool.index_of(&q);
            if (j >= 0 && j < i && round[j] >= 0) round[i] = std::max(round[i], round[j] + 1);
        };
        for_each_opposite_diagonal(p, [&](const Node& a, const Node& b) {
            earlier(a);
            earlier(b);
        });
        // The later nodes p reads come after p.
        auto later = [&](const Node& q) {
            int32_t j = node_pool.index_of(&q);
            if (j > i && round[j] >= 0) round[j] = std::max(round[j], round[i] + 1);
        };
        for_each_opposite_diagonal(p, [&](const Node& a, const Node& b) {
            later(a);
            later(b);
        });
        rounds = std::max(rounds, round[i] + 1);
    }
    SmoothingRounds r;
    r.start.assign(rounds + 1, 0);
    for (int32_t i = 0; i < count; ++i)
        if (round[i] >= 0) r.start[round[i] + 1] += 1;
    for (int32_t k = 0; k < rounds; ++k) r.start[k + 1] += r.start[k];
    std::vector<int32_t> fill(r.start.begin(), r.start.end() - 1);
    r.nodes.resize(r.start[rounds]);
    for (int32_t i = 0; i < count; ++i)
        if (round[i] >= 0) r.nodes[fill[round[i]]++] = i;
    return r;
}
