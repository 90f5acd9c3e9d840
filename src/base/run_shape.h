// RunShape: what the run is, recorded once its input has been read.
#pragma once
#include <cstdint>

// Which meshers the stage slots hold.
enum class Meshers {
    Standard,
    NoSymmetry,  // both without the symmetry shortcut (NoSimmetry, a submesh)
    Replaced,    // any other pair
};

// What the run is, recorded once its input has been read (stage choices
// made, submesh loaded), so that the code deciding what is safe or fast asks
// this record instead of comparing stage slots or operations with their
// defaults. The reset state is the default run.
struct RunShape {
    bool submesh = false;  // a size field was loaded
    Meshers meshers = Meshers::Standard;
    bool statistics = false;  // the check prints the mesh statistics
    // A spare stage or a domain hook does something to each domain.
    bool domain_stages = false;
    // The shared-side test may join sides that the default test keeps apart.
    bool sides_test_replaced = false;
    // The geometry operations (bits of OperationSet, store/geometry_ops.h)
    // that some domain has other than the run's own: the defaults, with the
    // submesh's side subdivisions when a submesh is loaded.
    uint32_t replaced_operations = 0;
};

extern RunShape run_shape;

void reset_run_shape();
