// A picture of the finished mesh: the elements (shaded by distortion when
// the statistics ran, with a legend), the submesh in red when one is
// loaded, the boundary edges in black and the edges of coded sides in a
// colour per code, fitted into about 800 pixels, with the element count and
// the extent of the view in the corner.
#include <cmath>
#include <string>
#include <vector>

#include "draw/code_colours.h"
#include "io/export_parts.h"
#include "io/node_coordinates.h"
#include "io/output_file.h"
#include "store/elems.h"
#include "store/nodes.h"
#include "store/submesh.h"
#include "store/unit_scale.h"

namespace {

constexpr double SPAN = 800;    // pixels across the longer side of the view
constexpr double MARGIN = 10;
constexpr double CAPTION = 24;  // strip below the view
constexpr double LEGEND = 170;  // strip right of the view

// Distortion classes: upper bounds, their fills, and a fill for elements
// without a shape (a failed Jacobian).
constexpr double DISTORTION_BOUNDS[] = {0.05, 0.1, 0.2, 0.5, 1, 2};
// One more than the number of bounds, since six bounds split the range into seven classes. The
// fills have an extra last entry, at index CLASSES, for failed elements.
constexpr int CLASSES = 7;
const char* const CLASS_FILLS[CLASSES + 1] = {"#f7fbff", "#c6dbef", "#9ecae1", "#6baed6",
                                              "#3182bd", "#08519c", "#08306b", "#d62728"};
constexpr double INVALID_DISTORTION = 268435456.0;  // what the statistics give a failed element

int distortion_class(double d) {
    if (d >= INVALID_DISTORTION || std::isnan(d)) return CLASSES;
    int k = 0;
    while (k < CLASSES - 1 && d >= DISTORTION_BOUNDS[k]) k += 1;
    return k;
}

// World to picture: y up becomes y down.
struct View {
    double xmin, xmax, ymin, ymax, scale;
    double px(double x) const { return MARGIN + (x - xmin) * scale; }
    // Measured down from ymax, so the top of the mesh lands at MARGIN.
    double py(double y) const { return MARGIN + (ymax - y) * scale; }
};

View fit_view() {
    // The limits start inside out, so the first point sets all four. If they are still inverted
    // after both loops there was no point at all, and the view collapses to the origin.
    View v{1e300, -1e300, 1e300, -1e300, 1};
    auto widen = [&](double x, double y) {
        if (x < v.xmin) v.xmin = x;
        if (x > v.xmax) v.xmax = x;
        if (y < v.ymin) v.ymin = y;
        if (y > v.ymax) v.ymax = y;
    };
    for_each_live_node([&](const Node& n) {
        double c[3];
        node_output_coordinates(n, c);
        widen(c[0], c[1]);
    });
    // The submesh can reach beyond the mesh nodes, so its points widen the view too; length_out
    // brings them to the units of the node coordinates.
    if (submesh_loaded())
        for (uint32_t i = 0; i < submesh.node_count; ++i)
            widen(length_out(submesh.nodes[i].x), length_out(submesh.nodes[i].y));
    if (v.xmin > v.xmax) v.xmin = v.xmax = v.ymin = v.ymax = 0;
    // One scale serves both axes, which keeps the proportions: a mesh of 4 by 2 gets 800 / 4 = 200
    // pixels per unit and fills 800 by 400. With no extent the scale stays 1 and the division by
    // zero is avoided.
    double longer = v.xmax - v.xmin > v.ymax - v.ymin ? v.xmax - v.xmin : v.ymax - v.ymin;
    if (longer > 0) v.scale = SPAN / longer;
    return v;
}

struct Picture {
    OutputFile& f;
    View view;

    // Pixels to two decimals (not printf's rounding: a picture needs none).
    void number(double v) {
        // Written as a negated test so that NaN is caught along with infinities and huge values;
        // all become 0.00, and lround gets only values it can represent in a 64-bit long.
        if (!(std::abs(v) < 1e15)) v = 0;
        // Rounding works on the magnitude and the sign is put separately: -3.456 becomes 346
        // hundredths and prints as -3.46. A value such as -0.001 rounds to zero and prints as
        // 0.00, without a minus.
        long hundredths = std::lround(std::abs(v) * 100);
        if (v < 0 && hundredths != 0) f.put('-');
        f.put_int(hundredths / 100, 0);
        long rest = hundredths % 100;
        f.put('.');
        // Both digits are always put, so 5 hundredths give ".05" and not ".5".
        f.put(static_cast<char>('0' + rest / 10));
        f.put(static_cast<char>('0' + rest % 10));
    }
    void point(const char* command, double x, double y) {
        f.put(command);
        number(view.px(x));
        f.put(' ');
        number(view.py(y));
    }
    void node_point(const char* command, const Node& n) {
        double c[3];
        node_output_coordinates(n, c);
        point(command, c[0], c[1]);
    }
    // In SVG path data, coordinate pairs after the first pair of an M are implicit line commands,
    // so the other three corners need only a space; Z draws the fourth side.
    void element_path(const Element& e) {
        node_point("M", *e.nodes[0]);
        for (int k = 1; k < 4; ++k) node_point(" ", *e.nodes[k]);
        f.put("Z\n");
    }
    void open_path(const char* style) {
        f.put("<path ");
        f.put(style);
        f.put(" d=\"");
    }
    void close_path() { f.put("\"/>\n"); }
    void text(double x, double y, const std::string& s) {
        f.put("<text x=\"");
        number(x);
        f.put("\" y=\"");
        number(y);
        f.put("\">");
        f.put(s);
        f.put("</text>\n");
    }
    void swatch(double x, double y, const char* fill) {
        f.put("<rect x=\"");
        number(x);
        f.put("\" y=\"");
        number(y);
        f.put("\" width=\"14\" height=\"10\" stroke=\"#000\" stroke-width=\"0.5\" fill=\"");
        f.put(fill);
        f.put("\"/>\n");
    }
};

std::string shortest(double v) {
    char text[NUMBER_ROOM];
    // The string is built from the length put_shortest returns, not from a terminator.
    return std::string(text, put_shortest(text, v));
}

void draw_elements(Picture& p, bool shaded) {
    if (!shaded) {
        p.open_path("fill=\"#e8eef7\" stroke=\"#000\" stroke-width=\"0.4\"");
        for_each_live_element([&](const Element& e) { p.element_path(e); });
        p.close_path();
        return;
    }
    // A path has a single fill, so each class gets its own pass over the elements and its own
    // path, with the failed ones last and therefore on top.
    for (int k = 0; k <= CLASSES; ++k) {
        bool any = false;
        for_each_live_element([&](const Element& e) {
            if (distortion_class(e.shape_quality) != k) return;
            // The path is opened at the first element of the class, so an empty class leaves no
            // empty path behind.
            if (!any) {
                std::string style = std::string("fill=\"") + CLASS_FILLS[k] + "\" stroke=\"#000\" stroke-width=\"0.4\"";
                p.open_path(style.c_str());
                any = true;
            }
            p.element_path(e);
        });
        if (any) p.close_path();
    }
}

void draw_submesh(Picture& p) {
    if (!submesh_loaded()) return;
    p.open_path("fill=\"none\" stroke=\"#f00\" stroke-width=\"0.4\"");
    for (uint32_t i = 0; i < submesh.triangle_count; ++i) {
        const SubmeshTriangle& t = submesh.triangles[i];
        // In the input's units, as the nodes are.
        p.point("M", length_out(t.corners[0]->x), length_out(t.corners[0]->y));
        p.point(" ", length_out(t.corners[1]->x), length_out(t.corners[1]->y));
        p.point(" ", length_out(t.corners[2]->x), length_out(t.corners[2]->y));
        p.f.put("Z\n");
    }
    p.close_path();
}

// The boundary edges as the viewer draws them (prev to node for every node
// still NODE_OPEN), then the coded ones over them.
void draw_boundary(Picture& p, const std::vector<CodedEdge>& edges) {
    p.open_path("fill=\"none\" stroke=\"#000\" stroke-width=\"1.5\"");
    node_pool.for_each([&](const Node& n) {
        if (!(n.flags & NODE_OPEN) || !n.prev) return;
        p.node_point("M", *n.prev);
        p.node_point(" ", n);
        p.f.put('\n');
    });
    p.close_path();
    for (size_t i = 0; i < edges.size();) {
        uint32_t code = edges[i].code;
        std::string style = std::string("fill=\"none\" stroke=\"") + code_colour(code).hex +
                            "\" stroke-width=\"2.5\" class=\"code_" + std::to_string(code) + "\"";
        p.open_path(style.c_str());
        for (; i < edges.size() && edges[i].code == code; ++i) {
            p.node_point("M", *edges[i].a);
            p.node_point(" ", *edges[i].b);
            p.f.put('\n');
        }
        p.close_path();
    }
}

void draw_legends(Picture& p, const std::vector<CodedEdge>& edges, bool shaded, double left) {
    double y = MARGIN + 12;
    if (shaded) {
        p.text(left, y, "distortion");
        for (int k = 0; k <= CLASSES; ++k) {
            y += 16;
            p.swatch(left, y - 10, CLASS_FILLS[k]);
            std::string range = k == CLASSES      ? "failed Jacobian"
                                : k == 0          ? "below " + shortest(DISTORTION_BOUNDS[0])
                                : k == CLASSES - 1 ? shortest(DISTORTION_BOUNDS[k - 1]) + " and above"
                                                  : shortest(DISTORTION_BOUNDS[k - 1]) + " to " +
                                                        shortest(DISTORTION_BOUNDS[k]);
            p.text(left + 20, y, range);
        }
        y += 28;
    }
    uint32_t last = 0;
    for (const CodedEdge& edge : edges) {
        if (edge.code == last) continue;
        last = edge.code;
        y += 16;
        p.f.put("<path fill=\"none\" stroke-width=\"2.5\" stroke=\"");
        p.f.put(code_colour(last).hex);
        p.f.put("\" d=\"M");
        p.number(left);
        p.f.put(' ');
        p.number(y - 4);
        p.f.put(" h14\"/>\n");
        p.text(left + 20, y, code_label(last));
    }
}

}  // namespace

void write_svg(OutputFile& f) {
    View view = fit_view();
    std::vector<CodedEdge> edges = coded_edges();
    bool shaded = statistics_ran();
    bool legend = shaded || !edges.empty();
    // The size is the scaled extent plus a margin on both sides: a view 800 pixels wide gives 820,
    // and 990 with the legend, which then starts at 830.
    double width = (view.xmax - view.xmin) * view.scale + 2 * MARGIN;
    double height = (view.ymax - view.ymin) * view.scale + 2 * MARGIN;
    double total_width = width + (legend ? LEGEND : 0);
    if (total_width < 420) total_width = 420;  // room for the caption
    double total_height = height + CAPTION;
    long elements = 0;
    for_each_live_element([&](const Element&) { elements += 1; });

    Picture p{f, view};
    f.put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"");
    p.number(total_width);
    f.put("\" height=\"");
    p.number(total_height);
    f.put("\" viewBox=\"0 0 ");
    p.number(total_width);
    f.put(' ');
    p.number(total_height);
    f.put("\" font-family=\"sans-serif\" font-size=\"12\" stroke-linejoin=\"round\">\n");
    f.put("<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n");
    // SVG paints in document order, so the submesh lies over the element fills and the boundary
    // and coded edges lie over both.
    draw_elements(p, shaded);
    draw_submesh(p);
    draw_boundary(p, edges);
    if (legend) draw_legends(p, edges, shaded, width + 10);
    p.text(MARGIN, height + CAPTION - 8,
           std::to_string(elements) + " elements; x " + shortest(view.xmin) + " to " + shortest(view.xmax) +
               ", y " + shortest(view.ymin) + " to " + shortest(view.ymax));
    f.put("</svg>\n");
}
