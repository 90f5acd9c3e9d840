// Folding of sides shared by two domains into one record.
#pragma once
#include <vector>

#include "store/records.h"

// Folds shared sides of the sorted side list: each side, in list order,
// takes the first later side found equal by stage_slots.sides_equal (two
// cuts, by the default test, whatever the settings) as its twin (twin_start, twin_end, twin_domain), the twin's domain refers to the
// side instead of the twin, and the twin leaves the list.
void fold_shared_sides(std::vector<ContourSide*>& list);
