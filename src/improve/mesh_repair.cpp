// The mesh repair: untangling, remeshing and node removal, keeping the best state.
#include "improve/mesh_repair.h"

#include "base/console.h"
#include "improve/mesh_snapshot.h"
#include "improve/smoothing.h"
#include "mesh/corner_jacobian.h"
#include "mesh/cosmetics.h"
#include "store/elems.h"

namespace {

constexpr int32_t MAX_ROUNDS = 8;
// Compass-search tries of one repair, all rounds together: far above what
// meshes that the repair mends take (a few thousand), and a bound on its
// time on meshes that fail in hundreds of places.
constexpr int64_t SEARCH_TRIES = 1 << 20;

// Moves the free corners of every failing element.
bool untangle_failing_elements(SearchBudget& budget) {
    bool moved = false;
    for_each_live_element([&](Element& e) {
        if (element_passes(e)) return;
        for (Node* corner : e.nodes)
            if (!(corner->flags & FIXED_FOR_SMOOTHING) && untangle_node(*corner, budget)) moved = true;
    });
    return moved;
}

bool remesh_failing_elements(SearchBudget& budget) {
    bool remeshed = false;
    for_each_live_element([&](Element& e) {
        if (!element_passes(e) && remesh_hexagon(e, budget)) remeshed = true;
    });
    return remeshed;
}

struct RepairOutcome {
    uint32_t left;
    bool topology;
};

// Rounds of node removal, untangling and remeshing until no corner fails,
// nothing changes or the budget is spent; a round may leave more failing
// corners than it found: the mesh with the fewest seen is kept.
RepairOutcome repair_rounds(uint32_t found) {
    MeshSnapshot best;
    best.take();
    uint32_t fewest = found;
    bool topology = false, best_topology = false;
    uint32_t left = found;
    SearchBudget budget{SEARCH_TRIES};
    for (int32_t round = 0; round < MAX_ROUNDS && left > 0 && budget.tries > 0; ++round) {
        bool changed = false;
        if (remove_doublet_nodes() > 0) changed = topology = true;
        if (untangle_failing_elements(budget)) changed = true;
        if (remesh_failing_elements(budget)) changed = topology = true;
        left = failing_corner_count();
        if (left < fewest) {
            fewest = left;
            best_topology = topology;
            if (left > 0) best.take();
        }
        if (!changed) break;
    }
    if (left > fewest) {
        best.restore();
        left = fewest;
        topology = best_topology;
    }
    return {left, topology};
}

}  // namespace

// The repair runs first as it did before the shape tests, by the Jacobian
// alone; when that mends the mesh into one that passes the shape tests too,
// it is kept, with its line as before. Otherwise the mesh is put back and
// repaired by the whole criterion.
bool repair_invalid_mesh() {
    const uint32_t found = failing_corner_count();
    if (found == 0) return false;
    MeshSnapshot start;
    start.take();
    uint32_t jacobian_found = 0;
    RepairOutcome by_jacobian{0, false};
    {
        ShapeTestsOff off;
        jacobian_found = failing_corner_count();
        if (jacobian_found > 0) by_jacobian = repair_rounds(jacobian_found);
    }
    if (jacobian_found > 0 && by_jacobian.left == 0 && failing_corner_count() == 0) {
        console_printf(" .. Mesh repair: %u failing corners found, %u left.\n", jacobian_found, 0u);
        return by_jacobian.topology;
    }
    if (jacobian_found > 0) start.restore();
    RepairOutcome outcome = repair_rounds(found);
    console_printf(" .. Mesh repair: %u failing corners found, %u left.\n", found, outcome.left);
    return outcome.topology;
}
