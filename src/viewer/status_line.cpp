// The status line's text and drawing.
#include "viewer/status_line.h"

#include <cmath>
#include <cstdio>

#include "base/view_state.h"
#include "base/viewer_state.h"
#include "draw/graphics.h"
#include "viewer/viewer.h"

namespace {

// Builds the status bar's text afresh from viewer_state and view_state at each call. The mesh
// counts always come first, followed by at most one of three messages: the notice, the reason for
// an empty picture, or the pointer's world coordinates. Drawing the bar touches nothing else, so
// it can follow the pointer without a redraw of the picture.
constexpr int MAX_DECIMALS = 12;

// True when neither switched-on picture has anything to draw.
bool picture_empty() {
    const ViewerState& s = viewer_state;
    const MeshSummary& m = s.mesh;
    return !(s.show_mesh && m.elements > 0) && !(s.show_contours && m.contour_drawable) &&
           !(s.show_submesh && m.submesh_drawable) && !(s.show_codes && m.codes_drawable);
}

// v with as many decimals as tell one pixel (world size `pixel`) from the next.
std::string coordinate(double v, double pixel) {
    // A pixel of 0.003 gives ceil(2.52) = 3 decimals; a pixel of 20 gives -1, which the next line
    // raises to 0.
    int decimals = pixel > 0 ? static_cast<int>(std::ceil(-std::log10(pixel))) : MAX_DECIMALS;
    decimals = decimals < 0 ? 0 : decimals > MAX_DECIMALS ? MAX_DECIMALS : decimals;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    std::string s = text;
    // A value that rounds to zero is shown without a sign.
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

}  // namespace

std::string status_line_text() {
    const ViewerState& s = viewer_state;
    const MeshSummary& m = s.mesh;
    char text[160];
    std::snprintf(text, sizeof text, "nodes: %d   elements: %d", m.nodes, m.elements);
    std::string line = text;
    if (m.invalid_elements > 0) {
        std::snprintf(text, sizeof text, "   invalid: %d", m.invalid_elements);
        line += text;
    } else if (m.elements > 0) {
        std::snprintf(text, sizeof text, "   worst distortion: %.4g", m.worst_distortion);
        line += text;
    }
    if (!s.notice.empty()) {
        line += "   " + s.notice;
    } else if (picture_empty()) {
        line += !s.show_mesh && !s.show_contours && !s.show_submesh && !s.show_codes
                    ? "   nothing shown: Submesh, Contour and Mesh are off"
                    : "   nothing shown: the pictures switched on are empty";
    } else if (s.pointer_in_picture) {
        const ViewState& v = view_state;
        Point p = window_to_world(s.pointer_x, v.window_height - s.pointer_y);
        double pixel = window_to_world(1, 0).x - window_to_world(0, 0).x;
        line += "   x: " + coordinate(p.x, pixel) + "  y: " + coordinate(p.y, pixel);
    }
    return line;
}

void draw_status_line() {
    Graphics& g = graphics();
    g.draw_status_bar(view_state.window_width, STATUS_BAR_HEIGHT, status_line_text().c_str());
    g.flush();
}
