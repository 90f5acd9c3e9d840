// The reset of every program-wide table.
#pragma once

// Returns every program-wide table to its state at program start: pools,
// domains, side list, stage slots, hooks, settings, language, view, viewer,
// submesh, plotting. Records handed out before become invalid.
void reset_program_state();
