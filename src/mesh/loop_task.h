// LoopTask: one loop to mesh, and the split score's weight tables.
#pragma once
#include <cstdint>

#include "store/records.h"

// One loop to mesh, handed to the mesher slots.
struct LoopTask {
    double area2;         // twice the signed area (sum of area_term)
    uint32_t node_count;  // nodes = sides; even
    Node* first;          // where every enumeration of the loop starts
    const double* weights;  // the six weights of the split score
};

// Weight tables of the split score, compared by identity.
extern const double WEIGHTS_DEFAULT[6];
extern const double WEIGHTS_SMALL[6];
extern const double WEIGHTS_SMALL_NESTED[6];
