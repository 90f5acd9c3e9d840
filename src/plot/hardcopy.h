// PostScript hardcopies of what the window shows.
#pragma once
#include <string>

// The file a hardcopy went to.
struct HardcopyFile {
    std::string name;
    bool opened;  // false: the file could not be opened and holds nothing
};

// Writes what the window shows (ViewState's world rectangle, the submesh and
// boundary edges when the viewer shows them, every live element) to the next
// numbered file "<plot_base_name>_<n>.ps" through the plotting library.
// The number advances even when the file cannot be opened.
HardcopyFile write_hardcopy();

void reset_hardcopy();
