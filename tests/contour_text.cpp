/*
 * Turns lists of domains into contour file text and passes it through the real reader, so a test
 * gets discretized sides from a few coordinates.
 */
#include "contour_text.h"

#include <cstdio>

#include "io/contour_file.h"
#include "store/contour.h"
#include "test_support.h"

std::string contour_text(const std::vector<DomainSpec>& domains) {
    std::string text = std::to_string(domains.size()) + "\n0\n";
    char line[160];
    for (const DomainSpec& d : domains) {
        text += std::to_string(d.vertices.size()) + "\n";
        for (size_t i = 0; i < d.vertices.size(); ++i) {
            const VertexSpec& v = d.vertices[i];
            std::snprintf(line, sizeof line, "%.15g %.15g %.15g %d\n", v.x, v.y, v.size, v.code);
            text += line;
            // A side's kind follows its end vertex, and the closing side's kind comes after the
            // loop: four vertices give v0, v1, k0, v2, k1, v3, k2, k3. Kinds that are not empty
            // need one entry per vertex.
            if (i > 0) text += (d.kinds.empty() ? std::string("lin") : d.kinds[i - 1]) + "\n";
        }
        text += (d.kinds.empty() ? std::string("lin") : d.kinds.back()) + "\n";
    }
    return text;
}

DomainSpec rectangle(double x0, double y0, double x1, double y1, double size, int code) {
    return DomainSpec{{{x0, y0, size, code}, {x1, y0, size, code}, {x1, y1, size, code}, {x0, y1, size, code}},
                      {}};
}

void load_contours(const ScratchDir& dir, const std::vector<DomainSpec>& domains) {
    read_contour_file(dir.write("domains.txt", contour_text(domains)).c_str());
    discretize_sides();
}
