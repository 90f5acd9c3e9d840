#include "improve/mesh_repair.h"

#include <cstdio>

#include "improve/smoothing.h"
#include "mesh/corner_jacobian.h"
#include "mesh/cosmetics.h"
#include "store/elems.h"

namespace {

constexpr int32_t MAX_ROUNDS = 8;

// Moves the free corners of every failing element.
bool untangle_failing_elements() {
    bool moved = false;
    for_each_live_element([&](Element& e) {
        if (element_passes(e)) return;
        for (Node* corner : e.nodes)
            if (!(corner->flags & FIXED_FOR_SMOOTHING) && untangle_node(*corner)) moved = true;
    });
    return moved;
}

bool remesh_failing_elements() {
    bool remeshed = false;
    for_each_live_element([&](Element& e) {
        if (!element_passes(e) && remesh_hexagon(e)) remeshed = true;
    });
    return remeshed;
}

}  // namespace

uint32_t failing_corner_count() {
    uint32_t failing = 0;
    for_each_live_element([&](const Element& e) {
        for (int32_t k = 0; k < 4; ++k)
            if (!corner_passes(e, corner_jacobian(e, k))) failing += 1;
    });
    return failing;
}

bool repair_invalid_mesh() {
    const uint32_t found = failing_corner_count();
    if (found == 0) return false;
    bool topology = false;
    uint32_t left = found;
    for (int32_t round = 0; round < MAX_ROUNDS && left > 0; ++round) {
        bool changed = false;
        if (remove_doublet_nodes() > 0) changed = topology = true;
        if (untangle_failing_elements()) changed = true;
        if (remesh_failing_elements()) changed = topology = true;
        left = failing_corner_count();
        if (!changed) break;
    }
    std::fprintf(stderr, " .. Mesh repair: %u failing corners found, %u left.\n", found, left);
    return topology;
}
