// The settings' stage choices put into the stage slots and hooks.
#pragma once

// Puts the stage choices of the settings into the stage slots and registers
// a frontal-layer preprocess hook for every Frontal line; a slot no keyword
// chose keeps what it holds.
void apply_stage_settings();
