// The depth-first search for even side counts that assign_counts replaced,
// kept as its test oracle.
#pragma once
#include <cstdint>
#include <vector>

#include "store/records.h"

enum class Trial { Found, None, OverBudget };

// Tries the choices of every side of list depth first in list order (the
// first choice before the second) and stops after budget steps. Found:
// counts holds each side's count; the sides themselves are not touched.
Trial depth_first_counts(const std::vector<ContourSide*>& list, int64_t budget, std::vector<int32_t>& counts);
