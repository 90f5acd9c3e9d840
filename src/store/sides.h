// The side pool.
#pragma once
#include "store/pool.h"
#include "store/records.h"

using SidePool = Pool<ContourSide, 1000, 1000, Message::NoRoomForContourSides>;
extern SidePool side_pool;

// A zero-filled contour side, counted by the side pool.
ContourSide* new_side();

void reset_sides();
