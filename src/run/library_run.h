// The pieces of a library run.
#pragma once
#include <string>
#include <vector>

#include "kirom/kirom.h"

// The pieces of a library run (kirom.h is the entrance).

// Throws std::invalid_argument, naming the option, for an option that no
// run could take (the checks of the table of options): threads outside 1 to
// MAX_THREADS, a negative count of Frontal layers, an export of unknown
// suffix, no element allowed, a size scale that is not a positive number,
// or a file name with a line break (it would become more parameter lines).
void check_library_options(const kirom::Options& options);

// Processes the keyword lines the options stand for, then sets what each
// option gives the run beyond them: names whole, the contour dump's files
// switch, the thread count, the element limit, the size scale.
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
