/*
 * Turns points, elements and recorded drawing calls into short strings, so that tests compare
 * geometry as text. Drawn and expected segments take the same form, two vertex records joined by a
 * space.
 */
#include "mesh_test_helpers.h"

#include <cstdio>

#include "store/nodes.h"

std::string points_text(const std::vector<Point>& pts) {
    std::string s;
    for (const Point& p : pts) {
        char buf[64];
        // %g keeps six significant digits, so points closer than that read the same.
        std::snprintf(buf, sizeof buf, "(%g,%g)", p.x, p.y);
        s += buf;
    }
    return s;
}

std::string corners_text(const Element& e) {
    std::vector<Point> pts;
    for (const Node* c : e.nodes) pts.push_back({c->x, c->y});
    return points_text(pts);
}

Node* node_at(double x, double y) {
    Node* found = nullptr;
    for_each_live_node([&](Node& n) {
        // Coordinates must match exactly; of several matches the last visited wins.
        if (n.x == x && n.y == y) found = &n;
    });
    return found;
}

std::vector<std::string> drawn_split_lines(const RecordingGraphics& g) {
    std::vector<std::string> out;
    // A segment is a "lines" record followed by its two vertices, hence the bound i + 2.
    for (size_t i = 0; i + 2 < g.calls.size(); ++i)
        if (g.calls[i] == "lines") out.push_back(g.calls[i + 1] + " " + g.calls[i + 2]);
    return out;
}

std::string line_text(double x1, double y1, double x2, double y2) {
    // A scratch recorder gives the expected text the recorder's own number format.
    RecordingGraphics r;
    r.vertex(static_cast<float>(x1), static_cast<float>(y1));
    r.vertex(static_cast<float>(x2), static_cast<float>(y2));
    return r.calls[0] + " " + r.calls[1];
}
