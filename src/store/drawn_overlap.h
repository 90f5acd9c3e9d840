// Domains drawn on top of each other.
#pragma once
#include <cstdint>

#include "store/drawn_loops.h"
#include "store/point.h"

// The domain of `side` overlaps domain `other`: `at`, the middle of that
// side, lies inside the other's loop, or the two run that side the same way.
struct DrawnOverlap {
    bool found = false;
    SidePlace side{};
    uint32_t other = 0;
    Point at{};
};

// Run on loops that passed the examination with their sides split where
// other domains' vertices meet them; changes nothing. The first overlap
// found, pairs ordered by their later domain, then by the earlier one.
// A loop strictly inside another, touching it nowhere, overlaps nothing
// (it is a hole, an inclusion, or lies in one), nor does a hole.
DrawnOverlap find_drawn_overlap();
