// The viewer: mouse, keys, wheel, menu and redraw.
#include "viewer/viewer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/view_state.h"
#include "base/viewer_state.h"
#include "draw/drawing.h"
#include "draw/graphics.h"
#include "plot/hardcopy.h"
#include "viewer/status_line.h"

namespace {

// Turns window events into changes of view_state and viewer_state, then asks for a redraw that
// reads both. A press records the start point and modifiers, motion pans, zooms or stretches a
// rectangle according to them, and release makes a stretched rectangle the view. Pointer positions
// arrive with y counted from the top and are flipped before window_to_world. window_height is the
// height of the picture alone, without the status bar.
constexpr double MARGIN = 0.98;  // the view fills 98 % of the window
constexpr int LEFT_BUTTON = 0;
constexpr int PRESS = 0;
constexpr int RELEASE = 1;
constexpr int SHIFT = 1;
constexpr int CTRL = 2;
constexpr int KEY_HOME = 106;
constexpr unsigned char KEY_ESCAPE = 27;
constexpr double WHEEL_ZOOM = 1.25;  // view scale change per wheel step

enum MenuValue { BOUNDING_BOX = 0, FIT = 1, SUBMESH = 2, CONTOUR = 3, MESH = 4, HARDCOPY = 5, CODES = 6 };

// Menu positions (1 the top entry) of the four picture switches.
constexpr int SUBMESH_ENTRY = 4;
constexpr int CONTOUR_ENTRY = 5;
constexpr int MESH_ENTRY = 6;
constexpr int CODES_ENTRY = 7;

// A picture switch's menu label: its name and its state.
std::string switch_label(const char* name, bool on) {
    return std::string(name) + (on ? "  [on]" : "  [off]");
}

// Toggles a picture switch, shows its new state in the menu and redraws.
void toggle_picture(bool& on, const char* name, int entry, int value) {
    on = !on;
    graphics().set_menu_entry(entry, switch_label(name, on).c_str(), value);
    graphics().post_redisplay();
}

// Ends the hardcopy notice it was set for; a later notice has its own timer.
void notice_expired(int serial) {
    ViewerState& s = viewer_state;
    // If a second hardcopy raises the serial from 1 to 2 while the first notice is showing, the
    // first timer arrives with 1 and leaves the newer notice alone.
    if (serial != s.notice_serial) return;
    s.notice.clear();
    draw_status_line();
}

// Writes the hardcopy and names it in the status bar for a few seconds.
void hardcopy_with_notice() {
    ViewerState& s = viewer_state;
    HardcopyFile file = write_hardcopy();
    s.notice = (file.opened ? "wrote " : "could not write ") + file.name;
    // Raised before the timer is set, so that the timer carries this notice's own serial.
    s.notice_serial += 1;
    graphics().set_timer(NOTICE_MILLISECONDS, notice_expired, s.notice_serial);
    draw_status_line();
}

// Remembers the pointer for the status bar's coordinates.
void track_pointer(int x, int y) {
    ViewerState& s = viewer_state;
    s.pointer_x = x;
    s.pointer_y = y;
    // Rows from window_height on belong to the status bar, so the pointer there is outside the
    // picture.
    s.pointer_in_picture = x >= 0 && x < view_state.window_width && y >= 0 &&
                           y < view_state.window_height;
}

void pan(int x, int y) {
    ViewState& v = view_state;
    ViewerState& s = viewer_state;
    // The centre moves against the drag, so the picture follows the pointer. With a view 98 wide
    // in a window of 100 pixels, one pixel is one world unit and a drag of 10 pixels right lowers
    // the centre by 10. The sign is opposite for y because window y grows downwards.
    v.view_centre_x = v.view_centre_x - (x - s.drag_x) * v.view_width / (v.window_width * MARGIN);
    v.view_centre_y = v.view_centre_y + (y - s.drag_y) * v.view_height /
                                            (v.window_height * v.pixel_aspect * MARGIN);
    s.drag_x = x;
    s.drag_y = y;
    apply_view();
}

// Moving right by one window width doubles the scale; moving left by one
// window width zooms out by 100000.
void zoom(int x, int y) {
    ViewState& v = view_state;
    ViewerState& s = viewer_state;
    // Each motion event applies its own factor, since the drag point is moved along below. In a
    // window 1000 pixels wide, a step of 500 to the right gives 1.50001. The small addend keeps f
    // above zero when a step to the left spans the whole window, so the divisions stay finite.
    double f = std::fabs(static_cast<double>(x - s.drag_x) / v.window_width + 1) + 0.00001;
    s.drag_x = x;
    s.drag_y = y;
    v.view_width = v.view_width / f;
    v.view_height = v.view_height / f;
    apply_view();
}

// The rectangle between the press point and (x, y), clipped to the window,
// in world coordinates.
void stretch_zoom_box(int x, int y) {
    const ViewState& v = view_state;
    ViewerState& s = viewer_state;
    s.zoom_box_active = true;
    // Unlike pan and zoom, this leaves drag_x and drag_y alone, so the press point stays a fixed
    // corner of the rectangle.
    int left = std::min(x, s.drag_x);
    int right = std::max(x, s.drag_x);
    int bottom = v.window_height - std::max(y, s.drag_y);
    int top = v.window_height - std::min(y, s.drag_y);
    top = std::min(top, v.window_height);
    // A pointer over the status bar gives a negative value here.
    bottom = std::max(bottom, 0);
    left = std::max(left, 0);
    right = std::min(right, v.window_width);
    Point low = window_to_world(left, bottom);
    Point high = window_to_world(right, top);
    s.zoom_xmin = low.x;
    s.zoom_xmax = high.x;
    s.zoom_ymin = low.y;
    s.zoom_ymax = high.y;
}

// Makes the zoom rectangle the view. A rectangle without any extent (a drag
// that ended where it began) would leave a view of no size, so it is dropped.
void zoom_to_box() {
    ViewState& v = view_state;
    ViewerState& s = viewer_state;
    s.zoom_box_active = false;
    // A rectangle with extent in only one direction is accepted, because match_window_proportions
    // enlarges the side that is zero.
    if (!(s.zoom_xmax > s.zoom_xmin) && !(s.zoom_ymax > s.zoom_ymin)) return;
    v.view_centre_x = (s.zoom_xmin + s.zoom_xmax) / 2;
    v.view_centre_y = (s.zoom_ymin + s.zoom_ymax) / 2;
    v.view_width = s.zoom_xmax - s.zoom_xmin;
    v.view_height = s.zoom_ymax - s.zoom_ymin;
    match_window_proportions();
    apply_view();
}

}  // namespace

Point window_to_world(double x, double y) {
    const ViewState& v = view_state;
    // The view covers only MARGIN of the window, so the window's edges lie slightly outside it:
    // with a view 98 wide in 100 pixels, x = 0 maps to 50 left of the centre, not 49.
    double sx = v.view_width / (v.window_width * MARGIN);
    double sy = v.view_height / (v.window_height * v.pixel_aspect * MARGIN);
    return {(x - v.window_width / 2.0) * sx + v.view_centre_x,
            (y - v.window_height / 2.0) * sy + v.view_centre_y};
}

void apply_view() {
    const ViewState& v = view_state;
    // The bounds are symmetric about zero, and the shift brings the view's centre to the origin.
    graphics().set_view({.scale_x = MARGIN,
                         .scale_y = MARGIN,
                         .left = -v.view_width / 2,
                         .right = v.view_width / 2,
                         .bottom = -v.view_height / 2,
                         .top = v.view_height / 2,
                         .shift_x = -v.view_centre_x,
                         .shift_y = -v.view_centre_y});
}

void match_window_proportions() {
    ViewState& v = view_state;
    // h is the height that suits the present width, and w the width that suits the present height.
    // For a window of 800 by 400 and a view of 4 by 4, h is 2 and w is 8, so the width becomes 8.
    // The view is only ever enlarged, so what it showed stays inside.
    double h = v.window_height * v.view_width / v.window_width;
    double w = v.window_width * v.view_height / v.window_height;
    if (w < v.view_width) {
        v.view_height = h;
    } else if (h < v.view_height) {
        v.view_width = w;
    }
}

void fit_geometry() {
    ViewState& v = view_state;
    v.view_centre_x = v.geometry_xmin + v.geometry_width / 2;
    v.view_centre_y = v.geometry_ymin + v.geometry_height / 2;
    v.view_width = v.geometry_width;
    v.view_height = v.geometry_height;
    match_window_proportions();
    apply_view();
    graphics().post_redisplay();
}

void viewer_display() {
    const ViewState& v = view_state;
    const ViewerState& s = viewer_state;
    Graphics& g = graphics();
    g.set_viewport(0, STATUS_BAR_HEIGHT, v.window_width, v.window_height);
    apply_view();
    g.clear();
    if (s.button_down && s.box_while_dragging) {
        draw_geometry_box(v.geometry_xmin, v.geometry_ymin, v.geometry_width, v.geometry_height);
    } else {
        if (s.show_submesh) draw_submesh();
        if (s.show_contours) draw_contours();
        if (s.show_mesh) draw_mesh();
        if (s.show_codes) draw_coded_edges();
    }
    if (s.zoom_box_active) draw_zoom_box(s.zoom_xmin, s.zoom_xmax, s.zoom_ymin, s.zoom_ymax);
    g.draw_status_bar(v.window_width, STATUS_BAR_HEIGHT, status_line_text().c_str());
    g.finish();
}

void viewer_mouse(int button, int state, int x, int y) {
    if (button != LEFT_BUTTON) return;
    ViewerState& s = viewer_state;
    if (state == PRESS) {
        s.button_down = true;
        s.drag_x = x;
        s.drag_y = y;
        // Read once at the press, so letting go of a key during the drag does not change what the
        // drag does.
        s.drag_modifiers = graphics().modifiers();
    } else if (state == RELEASE) {
        s.button_down = false;
        if (s.zoom_box_active) zoom_to_box();
        graphics().post_redisplay();
    }
}

void viewer_motion(int x, int y) {
    const ViewerState& s = viewer_state;
    if (!s.button_down) return;
    track_pointer(x, y);
    switch (s.drag_modifiers) {
        case CTRL: pan(x, y); break;
        case SHIFT: zoom(x, y); break;
        case 0: stretch_zoom_box(x, y); break;
        default: break;
    }
    graphics().post_redisplay();
}

// Only the bar is redrawn, because moving without a button changes no part of the picture.
void viewer_passive_motion(int x, int y) {
    track_pointer(x, y);
    draw_status_line();
}

void viewer_wheel(int direction, int x, int y) {
    ViewState& v = view_state;
    double f = direction > 0 ? WHEEL_ZOOM : 1 / WHEEL_ZOOM;
    // Taken before the view size changes, since window_to_world reads it.
    Point p = window_to_world(x, v.window_height - y);
    v.view_width = v.view_width / f;
    v.view_height = v.view_height / f;
    // Keeps the world point under the pointer in place: with p.x = 10, the centre at 0 and f =
    // 1.25, the centre moves to 2, and the distance shrinks from 10 to 8 just as the view does.
    v.view_centre_x = p.x - (p.x - v.view_centre_x) / f;
    v.view_centre_y = p.y - (p.y - v.view_centre_y) / f;
    track_pointer(x, y);
    apply_view();
    graphics().post_redisplay();
}

void viewer_reshape(int w, int window_h) {
    ViewState& v = view_state;
    // At least one row is kept, so later divisions by the height never meet zero.
    int h = window_h - STATUS_BAR_HEIGHT > 1 ? window_h - STATUS_BAR_HEIGHT : 1;
    // Before the first size is known there is no pixel size to keep.
    if (v.window_width > 0) v.view_width = w * v.view_width / v.window_width;
    // The view grows with the window, keeping the world size of a pixel: a view 4 high at 400 rows
    // becomes 6 high at 600. The old sizes are needed here, so the new ones are stored afterwards.
    if (v.window_height > 0) v.view_height = h * v.view_height / v.window_height;
    v.window_width = w;
    v.window_height = h;
}

void viewer_special_key(int key, int, int) {
    if (key == KEY_HOME) fit_geometry();
}

void viewer_key(unsigned char key, int, int) {
    if (key == 'q' || key == KEY_ESCAPE) graphics().quit();
}

void build_viewer_menu() {
    Graphics& g = graphics();
    g.create_menu(viewer_menu);
    g.add_menu_entry("Output .ps file", HARDCOPY);
    g.add_menu_entry("Bounding Box", BOUNDING_BOX);
    g.add_menu_entry("Fit Geometry (HOME)", FIT);
    const ViewerState& s = viewer_state;
    g.add_menu_entry(switch_label("Submesh", s.show_submesh).c_str(), SUBMESH);
    g.add_menu_entry(switch_label("Contour", s.show_contours).c_str(), CONTOUR);
    g.add_menu_entry(switch_label("Mesh", s.show_mesh).c_str(), MESH);
    g.add_menu_entry(switch_label("Codes", s.show_codes).c_str(), CODES);
    g.attach_menu_to_right_button();
}

void viewer_menu(int value) {
    ViewerState& s = viewer_state;
    switch (value) {
        case HARDCOPY:
            hardcopy_with_notice();
            break;
        case BOUNDING_BOX:
            s.box_while_dragging = !s.box_while_dragging;
            break;
        case FIT:
            fit_geometry();
            break;
        case SUBMESH:
            toggle_picture(s.show_submesh, "Submesh", SUBMESH_ENTRY, SUBMESH);
            break;
        case CONTOUR:
            toggle_picture(s.show_contours, "Contour", CONTOUR_ENTRY, CONTOUR);
            break;
        case MESH:
            toggle_picture(s.show_mesh, "Mesh", MESH_ENTRY, MESH);
            break;
        case CODES:
            toggle_picture(s.show_codes, "Codes", CODES_ENTRY, CODES);
            break;
        default:
            break;
    }
}

void reset_viewer() { viewer_state = ViewerState{}; }
