// The visibility test of split lines, prepared once for all chords of one loop.
#pragma once
#include <cstdint>
#include <vector>

#include "mesh/loop_task.h"

// Gives for the chord between the i-th and j-th node from task.first what
// split_line_blocked gives with the default geometry, but tests only the
// sides and reflex nodes that may block it: the loop is cut into runs of
// consecutive nodes, and those into groups of runs. The sides of a run or
// group are passed over when the chord's box misses theirs (no side can
// touch the chord), its reflex nodes when the circle round them lies
// farther from the chord's line than any of their reaches (with a margin of
// 10^-9 of the loop's extent over every rounding). A chord from a node that
// a reflex node near it along the loop reaches over (closer to it than the
// reflex node's reach, less that margin) is blocked whatever its other end,
// unless that end is the reflex node itself: no line through the node
// passes farther from it. Wants finite coordinates of at most 10^60. Reads
// the loop once.
class LoopVisibility {
public:
    LoopVisibility(const LoopTask& task, double clearance);

    // side_hint: the side tested first, or n plus the reflex node tested
    // first (any value; UINT32_MAX for none), set to the side or n plus the
    // reflex node that blocks when one does.
    bool blocked(uint32_t i, uint32_t j, uint32_t& side_hint) const;

private:
    // A run of nodes or a group of runs: the box of its sides, and a circle
    // round its reflex nodes with their largest reach, margin included (-1
    // for none).
    struct Run {
        double xlo, xhi, ylo, yhi;
        double cx, cy, radius;
        double reach;
    };
    static Run join(const Run* from, const Run* to);

    uint32_t n_;
    std::vector<Point> points_;   // n + 1, the first again at the end
    std::vector<double> reach_;   // clearance times size at a reflex node, else -1
    std::vector<double> margin_;  // reach plus the rounding margin
    std::vector<Run> runs_;
    std::vector<Run> groups_;
    // Per node, two reflex nodes near it along the loop that block every
    // chord from it (NO_NODE where there are fewer).
    std::vector<uint32_t> blockers_;
    void find_blockers(double extent);
    bool blocked_at_end(uint32_t end, uint32_t other) const;
};
