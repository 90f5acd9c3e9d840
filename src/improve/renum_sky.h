#pragma once

// Numbers elements in recursive quadrant order of their centroids.
void renumber_skyline();
