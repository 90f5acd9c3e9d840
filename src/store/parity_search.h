// Even loop totals: the search for side counts near their ideal counts.
#pragma once
#include <vector>

#include "store/records.h"

// Gives every side of list a count near its ideal count so that every
// domain's loop has an even total, trying the choices depth first in list
// order. Sets every side's count and returns true, or returns false (counts
// untouched) when no assignment works.
bool assign_counts(const std::vector<ContourSide*>& list);
