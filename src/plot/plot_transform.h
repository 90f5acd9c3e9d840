// The numbered transformations of the plotting library: each maps a world
// window onto a page viewport (cm), in single precision.
#pragma once

#include "plot/plot_clip.h"

// The viewport of the current transformation, as a clipping box.
ClipBox current_viewport();

// Page point of world (x, y) under the current transformation.
PagePoint transform_to_page(float x, float y);

// Forgets every transformation; transformation 0 becomes current.
void reset_plot_transforms();
