// SmoothingRounds: the free nodes in rounds that can move at the same time.
#pragma once
#include <cstdint>
#include <vector>

#include "store/records.h"

// The free nodes of the mesh in rounds. A node's step reads the nodes across
// its elements' diagonals; in a sweep in pool order it sees the new position
// of each such node before it in the pool and the old position of each one
// after it. A node's round is one more than the latest round among the free
// nodes it reads that come before it in the pool, or that read it and come
// before it; so the nodes of one round read none of each other, and moving
// the rounds one after the other, the nodes of a round in any order, moves
// every node exactly as the sweep in pool order does.
struct SmoothingRounds {
    std::vector<int32_t> nodes;  // pool indices, round by round, ascending within a round
    std::vector<int32_t> start;  // round r holds nodes[start[r]] .. nodes[start[r + 1] - 1]
};

SmoothingRounds make_smoothing_rounds();
