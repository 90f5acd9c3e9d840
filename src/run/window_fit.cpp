// The window's fit to the bounding box of the live nodes.
#include "base/settings.h"
#include "base/view_state.h"
#include "draw/graphics.h"
#include "run/driver.h"
#include "store/nodes.h"

// 720 · a / b pixels (a ≤ b), at least 1; a value that is not a number (a
// geometry of infinite extent) gives 1.
static int window_side(double a, double b) {
    double pixels = 720 * a / b;
    if (!(pixels >= 1)) return 1;
    if (pixels >= 720) return 720;
    return static_cast<int>(pixels);
}

void fit_window_to_geometry() {
    ViewState& v = view_state;
    ScreenSize screen = graphics().screen_size();
    unsigned long numerator = static_cast<unsigned long>(screen.height_mm > 0 ? screen.height_mm : 0) *
                              static_cast<unsigned long>(screen.width_px > 0 ? screen.width_px : 0);
    unsigned long denominator = static_cast<unsigned long>(screen.width_mm > 0 ? screen.width_mm : 0) *
                                static_cast<unsigned long>(screen.height_px > 0 ? screen.height_px : 0);
    unsigned long quotient = denominator ? numerator / denominator : 0;
    v.pixel_aspect = quotient ? static_cast<double>(quotient) : 1.0;

    const NodeBox box = live_node_box();
    double xmin = box.xmin, xmax = box.xmax, ymin = box.ymin, ymax = box.ymax;
    if (xmin > xmax || ymin > ymax) xmin = xmax = ymin = ymax = 0;  // no live node
    double W = xmax - xmin;
    double H = ymax - ymin;
    // A geometry without extent in one direction gets a square view, so that
    // neither the window size nor the view divides by zero.
    if (!(W > 0) && !(H > 0)) {
        W = H = 1;
        xmin -= 0.5;
        ymin -= 0.5;
    } else if (!(H > 0)) {
        ymin -= W / 2;
        H = W;
    } else if (!(W > 0)) {
        xmin -= H / 2;
        W = H;
    }
    v.view_centre_x = xmin + W / 2;
    v.view_centre_y = ymin + H / 2;
    v.geometry_xmin = xmin;
    v.geometry_ymin = ymin;
    v.geometry_width = W;
    v.geometry_height = H;
    v.view_width = W;
    v.view_height = H;
    if (W > H) {
        v.window_width = 720;
        v.window_height = window_side(H, W);
    } else {
        v.window_height = 720;
        v.window_width = window_side(W, H);
    }
    v.window_x = 10;
    v.window_y = 10;
}

void fit_window() {
    if (!settings.draw_enabled) return;
    fit_window_to_geometry();
}
