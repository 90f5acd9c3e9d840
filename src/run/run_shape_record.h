// The record of what the run is, taken from the stage slots and the domains.
#pragma once

// Records in run_shape what the stage slots, the hooks, the submesh and the
// domains' operations make of the run; called once the input is read.
void record_run_shape();
