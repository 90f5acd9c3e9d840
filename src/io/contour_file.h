// The contour-file reader: domains, vertex nodes, loops and sides.
#pragma once
#include <cstdint>
#include <string>

// Reads a contour file: appends its domains to the domain table and makes
// the vertex nodes, linked loops and contour sides. Errors 8, 9, 10, 1.
void read_contour_file(const char* name);
// The same for the text of a contour file made from the caller's list of
// domains: faults name the domain and vertex by their indices in the list
// (`  in domains[1][3]`).
void read_domain_list(const std::string& text);

// The largest vertex code read so far, over all contour files.
extern uint32_t max_code;

void reset_contour_reader();
