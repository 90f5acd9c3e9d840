// Path state of the plotting library: the current point and the number of
// path points written since the last stroke.
#pragma once

// Integer page units (1/300 inch) of a length in centimetres, rounded by
// adding one half and truncating; values beyond the int range are clamped
// and NaN gives 0.
int page_units(float cm);

// Zeroes the count of path points written since the last stroke.
void reset_path_points();

// Current point back to (0, 0) outside the viewport, path point count 0.
void reset_plot_path();
