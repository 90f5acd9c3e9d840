// PostScript hardcopies of what the window shows.
#include "plot/hardcopy.h"

#include <string>

#include "base/settings.h"
#include "base/view_state.h"
#include "base/viewer_state.h"
#include "plot/plot_writer.h"
#include "plot/plotlib.h"
#include "store/elems.h"
#include "store/nodes.h"
#include "store/submesh.h"

namespace {

// Draws the current view into a numbered PostScript file. write_hardcopy opens the file, maps the
// view rectangle to a page area in centimetres, and then draws in layers: submesh in red, elements
// in black, boundary edges last. The drawing helpers pass world coordinates straight to the
// plotting library, which transforms and clips them, so the viewport and window must be set before
// anything is drawn. Each figure ends with its own stroke.
constexpr int PLOT_UNIT = 1;
constexpr int PORTRAIT_DRIVER = 4;
// plot_open reads the orientation from the sign: -4 selects the landscape prolog and 4 the
// portrait one.
constexpr int LANDSCAPE_DRIVER = -4;
constexpr int PAGE_TRANSFORM = -1;
constexpr int PLAIN_STYLE = 96;  // no dash pattern of its own: solid
constexpr int BLACK = 1;
constexpr int RED = 2;
// page_units makes this 0.025 * 0.3937 * 300 + 0.5 = 3.45, truncated to 3 units of 1/300 inch.
constexpr float LINE_WIDTH_CM = 0.025f;
// Half the view, undoing the window's 0.98 margin: 0.5 / 0.98.
constexpr double HALF_VIEW_WITHOUT_MARGIN = 0.5102040816326531;
constexpr std::size_t MAX_FILE_NAME = 79;

// Raised before each name is built, so the first file is number 1. After a reset the numbers, and
// with the same base the names, repeat.
int hardcopy_count = 0;

// "<base>_<count>.ps" in at most 79 characters; an overlong base is cut so
// that the number and the extension always survive.
std::string hardcopy_file_name(const std::string& base, int count) {
    std::string suffix = "_";
    suffix += std::to_string(count);
    suffix += ".ps";
    // For count 12 the suffix "_12.ps" takes 6 characters and leaves 73 for the base. The
    // comparison keeps the unsigned subtraction from wrapping round.
    std::size_t room = MAX_FILE_NAME > suffix.size() ? MAX_FILE_NAME - suffix.size() : 0;
    return base.substr(0, room) + suffix;
}

void move_to(const Point& p) { plot_move(static_cast<float>(p.x), static_cast<float>(p.y)); }
void draw_to(const Point& p) { plot_draw(static_cast<float>(p.x), static_cast<float>(p.y)); }

void plain_black_pen() {
    plot_line_style(PLAIN_STYLE);
    plot_colour(BLACK);
    plot_line_width(LINE_WIDTH_CM);
}

void plot_submesh() {
    plot_line_style(PLAIN_STYLE);
    plot_colour(RED);
    for (uint32_t i = 0; i < submesh.triangle_count; ++i) {
        Node* const* c = submesh.triangles[i].corners;
        move_to(*c[0]);
        draw_to(*c[1]);
        draw_to(*c[2]);
        draw_to(*c[0]);
        plot_stroke();
    }
}

void plot_elements() {
    for_each_live_element([](const Element& e) {
        // Starting at the last corner lets the loop over all four corners close the outline: 3 to
        // 0, 1, 2 and back to 3.
        move_to(*e.nodes[3]);
        for (const Node* corner : e.nodes) draw_to(*corner);
        plot_stroke();
    });
}

// Boundary edges prev -> node of every open node that lies in the view
// rectangle (bounds included); the library clips the rest of the edge.
void plot_boundary_edges() {
    const ViewState& v = view_state;
    double xmin = v.view_centre_x - v.view_width / 2, xmax = v.view_centre_x + v.view_width / 2;
    double ymin = v.view_centre_y - v.view_height / 2, ymax = v.view_centre_y + v.view_height / 2;
    node_pool.for_each([&](const Node& n) {
        if (!(n.flags & NODE_OPEN) || n.prev == nullptr) return;
        if (!(xmin <= n.x && n.x <= xmax && ymin <= n.y && n.y <= ymax)) return;
        move_to(*n.prev);
        draw_to(n);
        plot_stroke();
    });
}

}  // namespace

HardcopyFile write_hardcopy() {
    hardcopy_count += 1;
    std::string name = hardcopy_file_name(settings.plot_base_name, hardcopy_count);
    bool landscape = settings.orientation == ORIENTATION_LANDSCAPE;
    plot_open(landscape ? LANDSCAPE_DRIVER : PORTRAIT_DRIVER, PLOT_UNIT, name.c_str());
    // plot_open returns 1 even when the file could not be opened, so success is asked for
    // separately, and before plot_close ends the file.
    bool opened = has_plot_file();
    if (landscape) {
        plot_viewport(PAGE_TRANSFORM, 2.0f, 27.0f, 2.0f, 19.0f);
    } else {
        plot_viewport(PAGE_TRANSFORM, 2.0f, 19.0f, 2.0f, 27.0f);
    }
    const ViewState& v = view_state;
    // A view 98 wide gives hx = 50, a window 100 wide, so the view fills 0.98 of the viewport.
    double hx = v.view_width * HALF_VIEW_WITHOUT_MARGIN;
    double hy = v.view_height * HALF_VIEW_WITHOUT_MARGIN;
    plot_window(PAGE_TRANSFORM, static_cast<float>(v.view_centre_x - hx),
                static_cast<float>(v.view_centre_x + hx), static_cast<float>(v.view_centre_y - hy),
                static_cast<float>(v.view_centre_y + hy));
    plain_black_pen();
    plot_select(PAGE_TRANSFORM);

    if (viewer_state.show_submesh) plot_submesh();
    // plot_submesh leaves the pen red, so black is set again before the elements.
    plain_black_pen();
    plot_elements();
    plain_black_pen();
    // Also writes the line width stored by plain_black_pen, since the library puts width and cap
    // on one line.
    plot_line_cap("SQRE");
    if (viewer_state.show_contours) plot_boundary_edges();
    plot_close();
    return {name, opened};
}

void reset_hardcopy() { hardcopy_count = 0; }
