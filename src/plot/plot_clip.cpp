// Clipping of page-coordinate segments to a viewport.
#include "plot/plot_clip.h"

#include <array>
#include <cfloat>
#include <cmath>

namespace {

// Parameter standing in for a bound that a segment parallel to it never meets.
constexpr float NEVER = 100000.0f;

float sign(float v) { return static_cast<float>((v > 0) - (v < 0)); }

// The parameters at which the coordinate running from a0 to a1 meets lo and hi.
void axis_crossings(float a0, float a1, float lo, float hi, float& t_lo, float& t_hi) {
    if (a1 == a0) {
        if (a0 == lo || a0 == hi) {
            t_lo = 0.0f;
            t_hi = 1.0f;
        } else {
            t_lo = NEVER * sign(lo - a0);
            t_hi = NEVER * sign(hi - a0);
        }
        return;
    }
    t_lo = (lo - a0) / (a1 - a0);
    t_hi = (hi - a0) / (a1 - a0);
}

// The four crossing parameters of a segment, ascending.
std::array<float, 4> sorted_crossings(const ClipBox& box, PagePoint from, PagePoint to) {
    std::array<float, 4> t{};
    axis_crossings(from.x, to.x, box.x0, box.x1, t[0], t[1]);
    axis_crossings(from.y, to.y, box.y0, box.y1, t[2], t[3]);
    // Insertion sort: stays well defined even if a parameter is NaN.
    for (int i = 1; i < 4; ++i) {
        for (int j = i; j > 0 && t[j] < t[j - 1]; --j) {
            float swap = t[j];
            t[j] = t[j - 1];
            t[j - 1] = swap;
        }
    }
    return t;
}

PagePoint point_at(PagePoint from, PagePoint to, float t) {
    return {from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)};
}

// Rounding slack of a crossing point along one axis: a few units in the last
// place of the largest coordinate involved.
float slack(float a0, float a1, float lo, float hi) {
    float m = std::fmax(std::fmax(std::fabs(a0), std::fabs(a1)), std::fmax(std::fabs(lo), std::fabs(hi)));
    return 4 * FLT_EPSILON * m;
}

// Whether a crossing point of the segment from `from` to `to` lies in the box
// up to the rounding of its single-precision computation. Without the slack
// a crossing point lands just outside about as often as inside, and a segment
// that crosses the box would often be dropped.
bool crossing_inside(const ClipBox& box, PagePoint from, PagePoint to, PagePoint p) {
    float sx = slack(from.x, to.x, box.x0, box.x1);
    float sy = slack(from.y, to.y, box.y0, box.y1);
    return box.x0 - sx <= p.x && p.x <= box.x1 + sx && box.y0 - sy <= p.y && p.y <= box.y1 + sy;
}

}  // namespace

bool x_inside(const ClipBox& box, float x) { return box.x0 <= x && x <= box.x1; }

bool y_inside(const ClipBox& box, float y) { return box.y0 <= y && y <= box.y1; }

bool inside(const ClipBox& box, PagePoint p) { return x_inside(box, p.x) && y_inside(box, p.y); }

PagePoint clip_exit(const ClipBox& box, PagePoint from, PagePoint to) {
    std::array<float, 4> t = sorted_crossings(box, from, to);
    PagePoint fallback = from;
    for (int i = 3; i >= 0; --i) {
        if (!(t[i] >= 0.0f)) continue;
        PagePoint p = point_at(from, to, t[i]);
        if (inside(box, p)) return p;
        fallback = p;
    }
    return fallback;
}

bool clip_through(const ClipBox& box, PagePoint from, PagePoint to, PagePoint& entry,
                  PagePoint& exit) {
    std::array<float, 4> t = sorted_crossings(box, from, to);
    for (int i = 0; i < 3; ++i) {
        if (t[i] > 1.0f) return false;
        if (t[i] < 0.0f || t[i] == t[i + 1]) continue;
        PagePoint p = point_at(from, to, t[i]);
        if (!crossing_inside(box, from, to, p)) continue;
        PagePoint q = point_at(from, to, t[i + 1]);
        if (!crossing_inside(box, from, to, q)) return false;
        entry = p;
        exit = q;
        return true;
    }
    return false;
}
