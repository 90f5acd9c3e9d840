#pragma once

// Lays one row of quadrilaterals along the boundary of every domain and
// makes the new front each domain's loop.
void frontal_layer();
