// Drawing of the submesh, contours, mesh, boxes and split lines through the backend.
#include "draw/drawing.h"

#include <vector>

#include "base/settings.h"
#include "draw/code_colours.h"
#include "draw/graphics.h"
#include "store/coded_edges.h"
#include "store/elems.h"
#include "store/nodes.h"
#include "store/submesh.h"

constexpr float CODED_EDGE_WIDTH = 3;  // pixels, over the mesh's lines of 1

// Turns stored geometry into line primitives for the backend, with every vertex passing through
// here to be narrowed from double to float. The submesh, contours and single segments are skipped
// when settings.draw_enabled is off; the mesh, single elements and boxes are drawn regardless.
static void vertex_at(const Point& p) {
    graphics().vertex(static_cast<float>(p.x), static_cast<float>(p.y));
}

void draw_submesh() {
    if (!settings.draw_enabled) return;
    Graphics& g = graphics();
    for (uint32_t i = 0; i < submesh.triangle_count; ++i) {
        const SubmeshTriangle& t = submesh.triangles[i];
        g.set_colour(1, 0, 0);
        g.begin(Primitive::LineLoop);
        for (const Node* corner : t.corners) vertex_at(*corner);
        g.end();
    }
}

void draw_contours() {
    Graphics& g = graphics();
    // Set before the switch is tested, so black becomes the current colour even when no contour is
    // drawn.
    g.set_colour(0, 0, 0);
    if (!settings.draw_enabled) return;
    node_pool.for_each([&](const Node& n) {
        // Each flagged node contributes the one side from its predecessor to itself, so the sides
        // need no particular visiting order.
        if (!(n.flags & NODE_OPEN)) return;
        g.begin(Primitive::Lines);
        vertex_at(*n.prev);
        vertex_at(n);
        g.end();
    });
}

static void element_loop(const Element& e) {
    Graphics& g = graphics();
    g.begin(Primitive::LineLoop);
    for (const Node* corner : e.nodes) vertex_at(*corner);
    g.end();
}

void draw_mesh() {
    // Set once for the whole mesh, as element_loop leaves the colour alone.
    graphics().set_colour(0, 0, 0);
    for_each_live_element([](const Element& e) { element_loop(e); });
}

void draw_coded_edges() {
    Graphics& g = graphics();
    std::vector<uint32_t> codes;
    g.set_line_width(CODED_EDGE_WIDTH);
    for (const CodedEdge& edge : coded_edges()) {
        if (codes.empty() || codes.back() != edge.code) {
            if (!codes.empty()) g.end();
            codes.push_back(edge.code);
            const CodeColour& c = code_colour(edge.code);
            g.set_colour(c.red, c.green, c.blue);
            g.begin(Primitive::Lines);
        }
        vertex_at(*edge.a);
        vertex_at(*edge.b);
    }
    if (!codes.empty()) g.end();
    g.set_line_width(1);
    for (size_t row = 0; row < codes.size(); ++row) {
        const CodeColour& c = code_colour(codes[row]);
        g.draw_key_entry(static_cast<int>(row), c.red, c.green, c.blue, code_label(codes[row]).c_str());
    }
}

void draw_geometry_box(double x, double y, double width, double height) {
    Graphics& g = graphics();
    g.set_colour(0, 0, 1);
    g.begin(Primitive::LineLoop);
    // The corners follow the outline: x = 1, y = 2, width 3 and height 4 give (1,2), (4,2), (4,6),
    // (1,6).
    vertex_at({x, y});
    vertex_at({x + width, y});
    vertex_at({x + width, y + height});
    vertex_at({x, y + height});
    g.end();
}

void draw_zoom_box(double x1, double x2, double y1, double y2) {
    Graphics& g = graphics();
    g.set_colour(0, 0, 1);
    g.begin(Primitive::LineLoop);
    vertex_at({x1, y2});
    vertex_at({x2, y2});
    vertex_at({x2, y1});
    vertex_at({x1, y1});
    g.end();
    g.flush();
}

void draw_segment(const Node& a, const Node& b) {
    if (!settings.draw_enabled) return;
    Graphics& g = graphics();
    g.set_colour(0, 0, 0);
    g.begin(Primitive::Lines);
    vertex_at(a);
    vertex_at(b);
    g.end();
    g.post_redisplay();
}

// Uses whatever colour is current, so the caller chooses it beforehand.
void draw_element(const Element& e) { element_loop(e); }
