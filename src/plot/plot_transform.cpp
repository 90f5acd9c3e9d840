// The plot library's transformations from world to page coordinates.
#include "plot/plot_transform.h"

#include <array>
#include <cmath>

#include "plot/plotlib.h"

namespace {

constexpr int LOWEST = -64;
constexpr int HIGHEST = 64;

struct Transformation {
    float vx0 = 0, vx1 = 0, vy0 = 0, vy1 = 0;  // viewport, cm
    float vx_width = 0, vy_width = 0;
    float wx0 = 0, wy0 = 0;  // window, world units
    float wx_width = 0, wy_width = 0;
};

// Slot of transformation t is t - LOWEST, so -64 sits at 0, 0 at 64 and 64 at 128. All extents
// start at zero, which fit_viewport reads as not set yet.
std::array<Transformation, HIGHEST - LOWEST + 1> transforms{};
int current = 0;

bool valid(int t) { return t >= LOWEST && t <= HIGHEST; }

// Does no range check: callers test valid(t) first or pass current, which only takes values that
// passed that test.
Transformation& slot(int t) { return transforms[static_cast<std::size_t>(t - LOWEST)]; }

// Shrinks the viewport around its centre so that it has the window's
// proportions; world and page scales then agree in x and y.
void fit_viewport(Transformation& tr) {
    // A zero extent would divide by zero below, so the viewport is left as it was given.
    if (tr.wx_width == 0 || tr.wy_width == 0 || tr.vx_width == 0 || tr.vy_width == 0) return;
    float cx = (tr.vx0 + tr.vx1) / 2;
    float cy = (tr.vy0 + tr.vy1) / 2;
    // Tries the full height first. A 10 by 10 cm viewport with a 4 by 2 window asks for a width of
    // 10 * 4 / 2 = 20, which is too wide, so the width stays 10 and the height becomes 10 * 2 / 4
    // = 5.
    float width = std::fabs(tr.vy_width * tr.wx_width / tr.wy_width);
    float height = tr.vy_width;
    // Written as a negated test so that a NaN width also takes this branch.
    if (!(width <= tr.vx_width)) {
        width = tr.vx_width;
        height = std::fabs(tr.vx_width * tr.wy_width / tr.wx_width);
    }
    tr.vx0 = cx - width / 2;
    tr.vx1 = cx + width / 2;
    tr.vy0 = cy - height / 2;
    tr.vy1 = cy + height / 2;
    tr.vx_width = tr.vx1 - tr.vx0;
    tr.vy_width = tr.vy1 - tr.vy0;
}

}  // namespace

int plot_viewport(int t, float xmin, float xmax, float ymin, float ymax) {
    if (!valid(t)) return 1;
    Transformation& tr = slot(t);
    tr.vx0 = xmin;
    tr.vx1 = xmax;
    tr.vx_width = xmax - xmin;
    tr.vy0 = ymin;
    tr.vy1 = ymax;
    tr.vy_width = ymax - ymin;
    current = t;
    return 1;
}

int plot_window(int t, float xmin, float xmax, float ymin, float ymax) {
    if (!valid(t)) return 1;
    Transformation& tr = slot(t);
    tr.wx0 = xmin;
    tr.wx_width = xmax - xmin;
    tr.wy0 = ymin;
    tr.wy_width = ymax - ymin;
    current = t;
    // The fit works on the viewport stored so far, so for a negative t plot_viewport has to come
    // first; a later plot_viewport replaces the fitted rectangle without fitting again.
    if (t < 0) fit_viewport(tr);
    return 1;
}

int plot_select(int t) {
    if (valid(t)) current = t;
    return 1;
}

ClipBox current_viewport() {
    const Transformation& tr = slot(current);
    return {tr.vx0, tr.vx1, tr.vy0, tr.vy1};
}

PagePoint transform_to_page(float x, float y) {
    const Transformation& tr = slot(current);
    return {(x - tr.wx0) / tr.wx_width * tr.vx_width + tr.vx0,
            (y - tr.wy0) / tr.wy_width * tr.vy_width + tr.vy0};
}

void reset_plot_transforms() {
    transforms.fill(Transformation{});
    current = 0;
}
