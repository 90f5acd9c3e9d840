// The pieces of a library run.
#pragma once
#include <string>
#include <vector>

#include "kirom/kirom.h"

// The pieces of a library run (kirom.h is the entrance).

// Throws std::invalid_argument, naming the option, for an option that no
// run could take: threads outside 1 to MAX_THREADS, a negative count of Frontal
// layers, an export of unknown suffix, no element allowed, or a name with a
// line break (it would become more parameter lines).
void check_library_options(const kirom::Options& options);

// Processes the keyword lines the options stand for, then sets the names
// whole and the contour dump's files switch.
void apply_library_options(const kirom::Options& options);

// The text of a contour file holding the domains.
std::string contour_text(const std::vector<kirom::Domain>& domains);

// Makes the read_input slot read input (kept by reference until the run
// ends): parameter file lines, contour files, domains, then the submesh.
void use_library_input(const kirom::Input& input);
void reset_library_input();

// The finished mesh as the library hands it out, read from the pools, the
// dumped chains and the last statistics, as much as the options keep.
kirom::Mesh collect_mesh(const kirom::Options& options);
