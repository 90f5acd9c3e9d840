// The quality of the finished mesh, measured silently.
#pragma once
#include <cstdint>

// How good the finished mesh is, measured without printing anything.
struct MeshQuality {
    int32_t invalid_elements;  // live elements with a corner that fails the validity check
    double worst_distortion;   // largest mean corner distortion of the other elements (0: none)
};

MeshQuality measure_mesh_quality();
