// Even loop totals: the search for side counts near their ideal counts.
#pragma once
#include <cstdint>
#include <vector>

#include "store/records.h"

// A side's first choice: its ideal count rounded, halves up, at least 1
// (and at most 2^31 - 2).
int32_t first_count_choice(const ContourSide& s);
// Its second, of the other parity: n - 1 when n, the first choice, is above
// the ideal count and above 1, else n + 1.
int32_t second_count_choice(const ContourSide& s, int32_t n);

// Gives every side of list a count near its ideal count so that every
// domain's loop has an even total: the first choice or the second of each
// side, the first such assignment in list order with each side's first
// choice before its second (the one a depth-first trial reaches first).
// Such an assignment always exists; the time is near-linear in the sides.
void assign_counts(const std::vector<ContourSide*>& list);
