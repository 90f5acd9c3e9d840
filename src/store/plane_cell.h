// PlaneCell: a square cell of the plane, the key of hashed point lookups.
#pragma once
#include <cmath>
#include <cstddef>
#include <functional>

#include "store/point.h"

struct PlaneCell {
    double x, y;
    bool operator==(const PlaneCell&) const = default;
};

struct PlaneCellHash {
    std::size_t operator()(const PlaneCell& c) const {
        std::size_t h = std::hash<double>()(c.x);
        return h ^ (std::hash<double>()(c.y) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
    }
};

// The cell holding p among cells of 1 / per_unit. Adding 0.0 turns -0.0
// into 0.0, so that equal cells hash alike.
inline PlaneCell plane_cell(const Point& p, double per_unit) {
    return PlaneCell{std::floor(p.x * per_unit) + 0.0, std::floor(p.y * per_unit) + 0.0};
}
