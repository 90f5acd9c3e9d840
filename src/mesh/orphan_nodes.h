// Nodes that no element uses.
#pragma once
#include <cstdint>

// Prints " ... Node N in no element (X,Y)" for every live node that is a
// corner of no live element, in pool order, and returns how many there are.
// The mesh file would hand such a node to a solver as an unknown with no
// equation.
uint32_t report_orphan_nodes();
