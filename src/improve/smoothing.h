// The smoothing stages: the standard and modified least-squares smoothing.
#pragma once
#include <cstdint>

#include "improve/smoothing_step.h"
#include "store/node_flags.h"

// Nodes with any of these bits never move.
inline constexpr uint32_t FIXED_FOR_SMOOTHING = NODE_OPEN | NODE_DELETED | NODE_NO_SMOOTH;

// Least-squares smoothing of the free interior nodes; each element asks for
// the mean height of the node above its opposite diagonal.
void smooth_standard();
// The same, each element asking for a right-angled isosceles corner.
void smooth_modified();

// The smoothing stage with the given goal: sweeps over the node pool moving
// every free node in place (2 sweeps at least, 20 at most, stopping once no
// node moved more than the smallest diagonal times 2^-28). In constrained
// mode keeps NODE_CONSTRAINED nodes near their starting positions. Returns
// the number of sweeps made.
int32_t smooth_mesh(SmoothingGoal goal);

// The shortest diagonal over all live elements; 1000000000.0 when none.
double min_element_diagonal();
