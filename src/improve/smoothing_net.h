// SmoothingNet: what the smoothing sweeps read, packed by pool index.
#pragma once
#include <cstdint>
#include <vector>

#include "store/point.h"

// The two corners of one element next to a node, before it and after it:
// each the offset of its index in SmoothingNet::positions from the node's
// own. The corners of a domain's interior nodes include its boundary
// nodes, made before any domain was meshed, so offsets are as far apart as
// the pool is long.
struct CornerPair {
    int32_t before;
    int32_t after;
};

// The node positions and, for every movable node, the corner pairs of its
// live elements in list order. Sweeps read and move these instead of the
// records, which are several cache lines per node and per element; the
// arithmetic is the same, so the positions are the same bit for bit.
// Position i < node count is pool index i; corners outside the pool (none
// in a sound mesh) follow, and never move.
struct SmoothingNet {
    std::vector<Point> positions;
    std::vector<int32_t> first;  // node i's pairs: first[i] .. first[i + 1] - 1
    std::vector<CornerPair> pairs;
    std::vector<uint8_t> movable;  // not FIXED_FOR_SMOOTHING
    std::vector<Point> saved;      // the starting positions, in constrained mode

    // The position of the corner of node i at the given offset.
    const Point& corner(int32_t i, int32_t offset) const { return positions[i + offset]; }
};

// The net of the current mesh, built on every worker when shared.
SmoothingNet make_smoothing_net(bool shared);

// Copies the moved positions back into the movable nodes.
void store_positions(const SmoothingNet& net);
