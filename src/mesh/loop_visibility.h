// The visibility test of split lines, prepared once for all chords of one loop.
#pragma once
#include <cstdint>
#include <vector>

#include "mesh/loop_task.h"

// Gives for the chord between the i-th and j-th node from task.first what
// split_line_blocked gives with the default geometry, but tests only the
// sides and reflex nodes that may block it: the loop is cut into runs of
// consecutive nodes, and a run is passed over when the chord's box misses
// the run's box (no side of it can touch the chord) or when the run's box
// lies farther from the chord's line than any of its reflex nodes' reach
// (with a margin of 10^-9 of the loop's extent over every rounding). Wants
// finite coordinates of at most 10^60. Reads the loop once.
class LoopVisibility {
public:
    LoopVisibility(const LoopTask& task, double clearance);

    // side_hint: the side tested first (any value; UINT32_MAX for none),
    // set to the side that blocks when one does.
    bool blocked(uint32_t i, uint32_t j, uint32_t& side_hint) const;

private:
    struct Run {
        double xlo, xhi, ylo, yhi;
        double reach;  // the largest reflex reach in the run, margin included; -1 for none
    };

    uint32_t n_;
    std::vector<Point> points_;   // n + 1, the first again at the end
    std::vector<double> reach_;   // clearance times size at a reflex node, else -1
    std::vector<double> margin_;  // reach plus the rounding margin
    std::vector<Run> runs_;
};
