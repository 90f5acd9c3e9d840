// Even loop totals: the search for side counts near their ideal counts.
#pragma once
#include <vector>

#include "store/records.h"

// Gives every side of list a count near its ideal count so that every
// domain's loop has an even total: the first choice or the second of each
// side, the first such assignment in list order with each side's first
// choice before its second (the one a depth-first trial reaches first).
// Such an assignment always exists; the time is near-linear in the sides.
void assign_counts(const std::vector<ContourSide*>& list);
