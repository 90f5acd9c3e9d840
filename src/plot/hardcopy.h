#pragma once

// Writes what the window shows (ViewState's world rectangle, the submesh and
// boundary edges when the viewer shows them, every live element) to the next
// numbered file "<plot_base_name>_<n>.ps" through the plotting library.
// The number advances even when the file cannot be opened.
void write_hardcopy();

void reset_hardcopy();
