// Subdividing a straight span by the submesh's sizes.
#include "size/line_tri1.h"

#include <cmath>
#include <vector>

#include "base/error.h"
#include "base/rounding.h"
#include "size/barycentric.h"
#include "size/distribute_over_pieces.h"
#include "size/point_location.h"
#include "size/span_walk.h"
#include "store/geometry_ops.h"
#include "store/node_class.h"
#include "store/node_insertion.h"
#include "store/span_ends.h"
#include "store/submesh.h"

namespace {

// The span's start, the points where it crosses triangle edges and its
// end, in order; only x, y, size and triangle are used. It grows as needed,
// so its room does not depend on the size of the submesh.
using Trace = std::vector<Node>;

Node trace_point(const Point& p, double size, SubmeshTriangle* triangle) {
    Node n{};
    n.x = p.x;
    n.y = p.y;
    n.size = size;
    n.triangle = triangle;
    return n;
}

// Where the trace stopped, for the triangle of the last point; stuck when
// it could not go on (a missing triangle, no exit, or a walk round in a
// circle).
struct TraceEnd {
    SubmeshTriangle* T;
    bool current_in_end_triangle;
    bool end_in_T;
    bool stuck;
};

// What decides the rest of the walk at the top of a step. The walk is
// deterministic, so a state met twice means it goes round for ever.
struct WalkState {
    const SubmeshTriangle* T;
    const SubmeshTriangle* left;
    bool retry;
    bool crossed;
    double x, y;
    bool operator==(const WalkState&) const = default;
};

// Finds a repeated state within about twice the walk's length before the
// repetition (Brent): remembers one state and compares the later ones with
// it, remembering a new one at every power of two.
class CycleWatch {
public:
    bool repeats(const WalkState& s) {
        if (steps_ > 0 && s == saved_) return true;
        if (steps_ == span_) {
            saved_ = s;
            span_ *= 2;
            steps_ = 0;
        }
        steps_ += 1;
        return false;
    }

private:
    WalkState saved_{};
    uint64_t span_ = 1;
    uint64_t steps_ = 0;
};

// The corner a corner exit code names, and the two edges that meet there.
struct CornerExit {
    int corner;
    int first_edge;
    int second_edge;
};

CornerExit corner_exit(int code) {
    if (code == -1) return CornerExit{2, 1, 2};
    if (code == -2) return CornerExit{0, 0, 2};
    return CornerExit{1, 0, 1};
}

// Follows the span from its start through the triangles it crosses,
// appending a trace point at every edge crossing. The walk is stuck where
// it finds no triangle or no exit, when it comes back to a state it was in,
// or when it would hold more points than there are triangles or take more
// than four steps a triangle.
TraceEnd trace_span(const Node& a, const Node& b, Trace& trace) {
    SubmeshTriangle* J = b.triangle;
    TraceEnd end{a.triangle, false, false, false};
    if (point_in_triangle(J, a)) return end;
    SubmeshTriangle*& T = end.T;
    SubmeshTriangle* left = nullptr;  // the triangle left last
    bool retry = true;
    int crossings = 0;
    CycleWatch watch;
    const uint64_t step_limit = 4 * uint64_t{submesh.triangle_count} + 16;
    for (uint64_t steps = 0;; ++steps) {
        if (!T || steps > step_limit || trace.size() > submesh.triangle_count + 1 ||
            watch.repeats(WalkState{T, left, retry, crossings > 0, trace.back().x,
                                    trace.back().y})) {
            end.stuck = true;
            return end;
        }
        if (point_in_triangle(T, b)) {
            end.end_in_T = true;
            return end;
        }
        if (T == J) return end;
        if (squared_distance(trace.back(), b) <= EPS) return end;
        Point d{b.x - trace.back().x, b.y - trace.back().y};
        Point X;
        int code = exit_edge(*T, trace.back(), d, X);
        if (code == -4) {
            T = locate_in_submesh(trace.back(), T);
            if (T) code = exit_edge(*T, trace.back(), d, X);
            if (!T || code == -4) {
                end.stuck = true;
                return end;
            }
        }
        if (code >= 0) {
            trace.back().triangle = T;
            left = T;
            crossings += 1;
            SubmeshTriangle* next = T->neighbours[code];
            trace.push_back(trace_point(X, 0, next));
            interpolate_size(trace.back());
            T = next;
        } else {
            CornerExit c = corner_exit(code);
            Node& current = trace.back();
            current.x = T->corners[c.corner]->x;
            current.y = T->corners[c.corner]->y;
            current.triangle = T;
            interpolate_size(current);
            SubmeshTriangle* F = T->neighbours[c.first_edge];
            SubmeshTriangle* G = T->neighbours[c.second_edge];
            bool may_retry = crossings == 0 && retry;
            SubmeshTriangle* next;
            if (F != left) {
                next = F;
                if (!F && may_retry) {
                    next = G;
                    retry = false;
                }
            } else {
                next = G;
                if (!G && may_retry) {
                    next = F;
                    retry = false;
                }
            }
            left = T;
            T = next;
        }
        if (point_in_triangle(J, trace.back())) {
            end.current_in_end_triangle = true;
            return end;
        }
    }
}

// Merges trace points closer than 2^-14, keeping the first and the last.
void merge_close_points(Trace& trace) {
    size_t j = 1;
    while (j + 1 < trace.size()) {
        if (squared_distance(trace[j - 1], trace[j]) < EPS) {
            trace[j - 1].triangle = trace[j].triangle;
            trace.erase(trace.begin() + static_cast<std::ptrdiff_t>(j));
        } else {
            j += 1;
        }
    }
    size_t n = trace.size();
    if (n >= 3 && squared_distance(trace[n - 2], trace[n - 1]) < EPS)
        trace.erase(trace.begin() + static_cast<std::ptrdiff_t>(n - 2));
}

std::vector<Piece> pieces_of(const Trace& trace) {
    std::vector<Piece> pieces;
    pieces.reserve(trace.size() - 1);
    for (size_t j = 1; j < trace.size(); ++j) {
        const Node& p = trace[j - 1];
        const Node& q = trace[j];
        double dx = q.x - p.x, dy = q.y - p.y;
        pieces.push_back(Piece{std::sqrt(dx * dx + dy * dy), p.size, q.size, p.triangle});
    }
    return pieces;
}

double total_ideal_count(const std::vector<Piece>& pieces) {
    double m = 0;
    for (const Piece& p : pieces) m = m + ideal_count(p);
    return m;
}

}  // namespace

std::vector<Node> trace_segment(const Node& a, const Node& b) {
    Trace trace;
    trace.push_back(trace_point(a, a.size, a.triangle));
    TraceEnd end = trace_span(a, b, trace);
    if (end.stuck || !end.T) {
        // Traced again from the start, by the sides of the vertices.
        trace.assign(1, trace_point(a, a.size, a.triangle));
        walk_span_by_sides(a, b, trace);
    } else {
        if (end.current_in_end_triangle) trace.back().triangle = b.triangle;
        if (end.end_in_T) trace.back().triangle = end.T;
    }
    // A corner move may have shifted the first point.
    trace.front().x = a.x;
    trace.front().y = a.y;
    trace.front().size = a.size;
    trace.push_back(trace_point(b, b.size, b.triangle));
    merge_close_points(trace);
    return trace;
}

int subdivide_line_by_submesh(Segment& s, double, int n, uint32_t flags) {
    std::vector<Piece> pieces = pieces_of(trace_segment(*s.a, *s.b));
    double m = total_ideal_count(pieces);
    int count = n < 0 ? -n : static_cast<int>(round_to_parity(m, n % 2 != 0 ? 1 : 0));

    Node* last = s.a;
    distribute_over_pieces(pieces.data(), pieces.size(), m, count,
                           [&](double pos, double size, SubmeshTriangle* triangle) {
                               Node* node = insert_line_node(s, pos, *last, flags);
                               node->size = size;
                               node->triangle = locate_in_submesh(*node, triangle);
                               node->angle = PI;
                               node->area_term = current_ops.cross(*node->prev, *node);
                               node->degree = 2;
                               node->weight = split_weight(*node);
                               last = node;
                           });
    close_span(*last, *s.b);
    refresh_span_end(*s.a);
    refresh_span_end(*s.b);
    return count;
}
