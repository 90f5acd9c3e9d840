#pragma once
#include <string>
#include <vector>

// A contour vertex as a contour file gives it.
struct VertexSpec {
    double x, y, size;
    int code;
};

// One domain: its vertices and, for side i (vertex i to vertex i + 1, the
// last one back to vertex 0), its kind line(s): "lin", or "arc\n<radius>".
struct DomainSpec {
    std::vector<VertexSpec> vertices;
    std::vector<std::string> kinds;  // empty: every side straight
};

// The text of a contour file holding the domains.
std::string contour_text(const std::vector<DomainSpec>& domains);

// An axis-parallel rectangle, counter-clockwise from its lower left corner,
// every vertex with the same size and code.
DomainSpec rectangle(double x0, double y0, double x1, double y1, double size, int code = 0);

// Writes the domains to a file in a scratch directory, reads it with
// read_contour_file and discretizes every side.
class ScratchDir;
void load_contours(const ScratchDir& dir, const std::vector<DomainSpec>& domains);
