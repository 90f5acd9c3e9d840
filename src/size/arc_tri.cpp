// Subdividing an arc by the submesh's sizes.
#include "size/arc_tri.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/rounding.h"
#include "size/barycentric.h"
#include "size/distribute_over_pieces.h"
#include "size/line_tri1.h"
#include "size/point_location.h"
#include "store/nearly_straight_arc.h"
#include "store/node_insertion.h"
#include "store/span_ends.h"
#include "store/subdivide.h"

namespace {

enum class Crossing { None, Forward, AtCurrent };

// The exit chosen so far from the current triangle.
struct Candidate {
    Crossing kind = Crossing::None;
    double angle = 0;
    int edge = 0;
    Point x{};
};

Node point_node(double x, double y, double size) {
    Node n{};
    n.x = x;
    n.y = y;
    n.size = size;
    return n;
}


// Walks an arc through the submesh triangles, handing over its pieces in
// order along the arc. The walk ends when no edge of the current triangle
// offers an exit, or at the submesh boundary; the rest of the arc is the
// last piece.
class ArcWalk {
public:
    explicit ArcWalk(const Arc& span)
        : span_(span),
          sign_(span.radius < 0 ? -1.0 : 1.0),
          rho_(std::fabs(span.radius)),
          centre_{span.centre_x, span.centre_y},
          left_(centre_.x - rho_ - EPS),
          right_(centre_.x + rho_ + EPS),
          bottom_(centre_.y - rho_ - EPS),
          top_(centre_.y + rho_ + EPS),
          straight_(nearly_straight(span)),
          chord_(span) {
        end_sweep_ = sweep(*span.b);
    }

    void run(const TakePiece& take) {
        Node& a = *span_.a;
        Node& b = *span_.b;
        Node Q = point_node(a.x, a.y, a.size);
        SubmeshTriangle* T = a.triangle;
        SubmeshTriangle* left_last = nullptr;
        double reached = 0;
        // Triangles entered since the last forward crossing; a crossing at
        // the current point never leads back into one, so the walk cannot
        // circle a submesh corner for ever.
        std::vector<SubmeshTriangle*> entered{T};
        while (T) {
            Candidate c = exit_candidate(*T, Q, left_last, reached, entered);
            if (c.kind == Crossing::None) break;
            reached = c.angle;
            Node X = point_node(c.x.x, c.x.y, 0);
            X.triangle = locate_in_submesh(X, T);
            interpolate_size(X);
            take(Piece{piece_length(Q, X), Q.size, X.size, T});
            left_last = T;
            T = T->neighbours[c.edge];
            if (c.kind == Crossing::Forward) entered.clear();
            entered.push_back(T);
            Q = point_node(X.x, X.y, X.size);
        }
        take(Piece{piece_length(Q, b), Q.size, b.size, T});
    }

private:
    // Arc length from p to q along the span's circle.
    double piece_length(Node& p, Node& q) const {
        if (straight_) {
            double dx = q.x - p.x, dy = q.y - p.y;
            return rho_ * chord_angle(std::sqrt(dx * dx + dy * dy), span_.radius);
        }
        Arc piece{&p, &q, span_.radius, 0, 0, 0, 0, 0};
        return current_ops.arc_geometry(piece);
    }

    // Angle about the centre from the start node to x, in the arc's sense;
    // on a nearly straight arc the arc length instead.
    double sweep(const Point& x) const {
        if (straight_) return chord_.along_arc(x);
        if (sign_ > 0) return current_ops.angle_at(x, centre_, *span_.a);
        return current_ops.angle_at(*span_.a, centre_, x);
    }

    // The true angle about the centre from p to q, in the arc's sense, in
    // [0, 2 pi).
    double true_turn(const Point& p, const Point& q) const {
        double ux = p.x - centre_.x, uy = p.y - centre_.y;
        double vx = q.x - centre_.x, vy = q.y - centre_.y;
        double turn = std::atan2(sign_ * (ux * vy - uy * vx), ux * vx + uy * vy);
        return turn < 0 ? turn + TWO_PI : turn;
    }

    bool misses_box(const Node& v, const Node& w) const {
        return std::max(v.x, w.x) < left_ || right_ < std::min(v.x, w.x) ||
               std::max(v.y, w.y) < bottom_ || top_ < std::min(v.y, w.y);
    }

    // The exit from T: the nearest forward crossing of an edge line, when the
    // arc runs inside T up to it; otherwise the arc leaves T at the current
    // point (a corner or an edge of T), and the exit is the first crossing
    // at the current point into a triangle neither left last nor entered
    // since the last forward crossing.
    Candidate exit_candidate(const SubmeshTriangle& T, const Node& Q,
                             const SubmeshTriangle* left_last, double reached,
                             const std::vector<SubmeshTriangle*>& entered) const {
        Candidate forward, at_current;
        for (int e = 0; e < 3; ++e) {
            const Node& V = *T.corners[e];
            const Node& W = *T.corners[(e + 1) % 3];
            if (misses_box(V, W)) continue;
            Point crossings[2];
            int count = straight_ ? chord_.line_crossings(V, W, crossings)
                                  : edge_line_crossings(V, W, crossings);
            const SubmeshTriangle* across = T.neighbours[e];
            for (int k = 0; k < count; ++k) {
                const Point& X = crossings[k];
                double phi = sweep(X);
                if (!straight_ && std::fabs(phi - TWO_PI) < EPS) phi = TWO_PI - phi;
                if (reached + EPS < phi && phi < end_sweep_ - EPS) {
                    // The smallest angle wins; a later one within EPS replaces it.
                    if (forward.kind == Crossing::None || phi - EPS <= forward.angle)
                        forward = Candidate{Crossing::Forward, phi, e, X};
                } else if (at_current.kind == Crossing::None && std::fabs(reached - phi) < EPS &&
                           across != left_last && !was_entered(across, entered)) {
                    at_current = Candidate{Crossing::AtCurrent, phi, e, X};
                }
            }
        }
        if (forward.kind == Crossing::Forward && runs_inside(T, Q, reached, forward))
            return forward;
        return at_current;
    }

    // Where the circle meets the line through V and W, from the foot of the
    // perpendicular from the centre: none when the line passes outside it.
    int edge_line_crossings(const Node& V, const Node& W, Point out[2]) const {
        Node O = point_node(centre_.x, centre_.y, 0);
        Point foot = perpendicular_foot(V, W, centre_);
        Node F = point_node(foot.x, foot.y, 0);
        Segment to_foot{&O, &F, 0};
        double q = current_ops.line_length(to_foot);
        if (rho_ < q) return 0;
        double h = std::sqrt(span_.radius * span_.radius - q * q);
        double dx = V.x - W.x, dy = V.y - W.y;
        double length = std::sqrt(dx * dx + dy * dy);
        double wx = dx / length, wy = dy / length;
        out[0] = Point{F.x + h * wx, F.y + h * wy};
        out[1] = Point{F.x - h * wx, F.y - h * wy};
        return 2;
    }

    // Whether the arc from Q (reached so far) to the crossing c lies in T. No
    // edge line is crossed in between, so its middle point decides; it is
    // found from the true angle between the two (the sweep angles are damped
    // near 0 and pi), or on a nearly straight arc from the arc lengths.
    bool runs_inside(const SubmeshTriangle& T, const Node& Q, double reached,
                     const Candidate& c) const {
        if (straight_) return point_in_triangle(&T, chord_.at((reached + c.angle) / 2));
        double polar = std::atan2(Q.y - centre_.y, Q.x - centre_.x) + sign_ * true_turn(Q, c.x) / 2;
        Point middle{centre_.x + rho_ * std::cos(polar), centre_.y + rho_ * std::sin(polar)};
        return point_in_triangle(&T, middle);
    }

    static bool was_entered(const SubmeshTriangle* t,
                            const std::vector<SubmeshTriangle*>& entered) {
        for (const SubmeshTriangle* e : entered)
            if (e == t) return true;
        return false;
    }

    const Arc& span_;
    double sign_;
    double rho_;
    Point centre_;
    double left_, right_, bottom_, top_;  // the circle's box, widened by EPS
    bool straight_;                       // measured from chords, not damped angles
    ChordFrame chord_;                    // used when straight_
    double end_sweep_;
};

}  // namespace

void walk_arc(const Arc& span, const TakePiece& take) { ArcWalk(span).run(take); }

void subdivide_arc_by_submesh(Arc& span, double, int n, uint32_t flags) {
    double m = 0;
    walk_arc(span, [&](const Piece& p) { m = m + ideal_count(p); });
    // A negative count fixes the number of elements (the second copy of a
    // shared side); otherwise only its parity is used.
    int count = n < 0 ? -n : static_cast<int>(round_to_parity(m, n % 2 != 0 ? 1 : 0));

    double sign = span.radius < 0 ? -1.0 : 1.0;
    Node* last = span.a;
    PieceDistribution distribution(
        m, count, [&](double pos, double size, SubmeshTriangle* triangle) {
            Node* node = insert_arc_node(span, sign * pos, *last, flags);
            node->size = size;
            node->triangle = locate_in_submesh(*node, triangle);
            node->area_term = current_ops.cross(*node->prev, *node);
            node->degree = 2;
            last = node;
        });
    walk_arc(span, [&](const Piece& p) { distribution.add(p); });

    close_span(*last, *span.b);
    finish_arc_chain(span);
    refresh_span_end(*span.a);
    refresh_span_end(*span.b);
}
