// The mesh repair of a finished mesh with failing corners.
#pragma once
#include <cstdint>
#include <functional>

#include "store/records.h"

// Mends a finished mesh in which some corner would fail the validity check,
// where the partition, the clean-up or the smoothing left a flat or folded
// corner; a mesh whose corners all pass is not touched. In rounds, until
// every corner passes or a round changes nothing (at most a few): interior
// nodes with two elements are removed as the clean-up does; every free corner
// of a failing element is moved where the worst corner of its elements is
// best; a failing element that is still failing is meshed anew with one of
// its neighbours (remesh_hexagon). Prints one line saying
// how many failing corners it found and how many are left. Returns true when
// it changed the elements themselves (the numbering is then out of date).
bool repair_invalid_mesh();

// Compass-search tries left to a repair; every search takes its tries from
// it and stops when none is left.
struct SearchBudget {
    int64_t tries;
};

// Moves a node that smoothing may move to where the worst corner of its
// elements is best (a compass search from a quarter of its mean side length,
// halving the step when no direction improves). True when it moved.
bool untangle_node(Node& p, SearchBudget& budget);

// Moves p from where it stands, in the eight compass directions, to where
// quality() is largest: a direction is taken when it is the best and better
// than the position so far, otherwise the step is halved, down to a
// millionth of the first, or until the budget is spent. Returns the quality
// reached.
double compass_search(Node& p, double step, const std::function<double()>& quality,
                      SearchBudget& budget);

// Joins e with the neighbour across one of its edges into a hexagon and
// meshes that anew, with the choice whose worst corner is best, when that
// beats the pair as it is: two quadrilaterals along another diagonal, or,
// where no diagonal gives an unfolded pair, four unfolded ones around two
// new interior nodes (the six corners but two opposite ones then get an
// interior edge). The two records are kept, with new corners
// and area2; lists and degrees follow. True when it changed something.
bool remesh_hexagon(Element& e, SearchBudget& budget);
