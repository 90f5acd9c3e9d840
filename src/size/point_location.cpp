// Locating a point in the submesh by walking its triangles.
#include "size/point_location.h"

#include <vector>

#include "base/error.h"
#include "size/barycentric.h"
#include "store/geometry_ops.h"

namespace {

enum class Coordinate { Inside, Negative, Above };

Coordinate classify(double lambda) {
    if (lambda < -EPS) return Coordinate::Negative;
    if (lambda > 1 + EPS) return Coordinate::Above;
    return Coordinate::Inside;
}

// A triangle whose neighbours are being searched: the edges are tried in
// the order first_edge, first_edge + 1, first_edge + 2 (mod 3).
struct Frame {
    SubmeshTriangle* triangle;
    int first_edge;
    int tried;
};

// Explicit stack of the search; a walk can go once through every triangle,
// deeper than the call stack allows. Kept between calls to reuse its room.
std::vector<Frame> frames;

// Enters t: stamps it and tells whether p lies in it. Otherwise gives the
// first edge whose neighbour is to be tried.
bool enter(const Point& p, SubmeshTriangle& t, uint32_t stamp, int& first_edge) {
    t.visit_stamp = stamp;
    double lambda[3];
    barycentric(p, t, lambda);
    Coordinate c[3] = {classify(lambda[0]), classify(lambda[1]), classify(lambda[2])};
    int negative = 0;
    int first_negative = -1;
    for (int k = 0; k < 3; ++k) {
        if (c[k] != Coordinate::Negative) continue;
        negative += 1;
        if (first_negative < 0) first_negative = k;
    }
    if (negative == 3) report_error(Message::ImpossibleBarycentric);
    if (negative == 0) return true;
    if (negative == 2) {
        for (int k = 0; k < 3; ++k)
            if (c[k] == Coordinate::Inside) return true;
    }
    first_edge = (first_negative + 1) % 3;
    return false;
}

bool enterable(const SubmeshTriangle* t, uint32_t stamp) {
    return t != nullptr && t->visit_stamp != stamp;
}

}  // namespace

SubmeshTriangle* walk(const Point& p, SubmeshTriangle* t, uint32_t stamp) {
    if (!enterable(t, stamp)) return nullptr;
    frames.clear();
    int first_edge = 0;
    if (enter(p, *t, stamp, first_edge)) return t;
    frames.push_back(Frame{t, first_edge, 0});
    while (!frames.empty()) {
        Frame& top = frames.back();
        if (top.tried == 3) {
            frames.pop_back();
            continue;
        }
        SubmeshTriangle* next = top.triangle->neighbours[(top.first_edge + top.tried) % 3];
        top.tried += 1;
        if (!enterable(next, stamp)) continue;
        if (enter(p, *next, stamp, first_edge)) return next;
        frames.push_back(Frame{next, first_edge, 0});
    }
    return nullptr;
}

SubmeshTriangle* locate_in_submesh(const Point& p, SubmeshTriangle* start) {
    submesh.visit_counter += 1;
    if (submesh.visit_counter == 0) {
        for (uint32_t i = 0; i < submesh.triangle_count; ++i) submesh.triangles[i].visit_stamp = 0;
        submesh.visit_counter += 1;
    }
    return walk(p, start, submesh.visit_counter);
}
