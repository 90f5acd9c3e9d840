// Clipping of page-coordinate segments to a viewport, in single precision.
#pragma once

struct PagePoint {
    float x = 0;
    float y = 0;
};

// A viewport on the page (cm); both bounds belong to it.
struct ClipBox {
    float x0 = 0;
    float x1 = 0;
    float y0 = 0;
    float y1 = 0;
};

bool x_inside(const ClipBox& box, float x);
bool y_inside(const ClipBox& box, float y);
bool inside(const ClipBox& box, PagePoint p);

// Where the segment from `from` (inside) towards `to` (outside) leaves the
// box: the point of the largest crossing parameter t >= 0 that lies inside;
// when rounding puts every such point just outside, the point of the smallest
// t >= 0; `from` itself when there is no t >= 0.
PagePoint clip_exit(const ClipBox& box, PagePoint from, PagePoint to);

// For a segment with both ends outside the box: true, with the entry and exit
// points, when it crosses the box. A crossing point counts as lying in the box
// when single-precision rounding has put it a few units in the last place
// outside.
bool clip_through(const ClipBox& box, PagePoint from, PagePoint to, PagePoint& entry,
                  PagePoint& exit);
