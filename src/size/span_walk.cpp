// Tracing a span through the submesh by the sides of its vertices.
#include "size/span_walk.h"

#include <vector>

#include "base/error.h"
#include "size/barycentric.h"
#include "size/line_tri1.h"
#include "store/submesh.h"

namespace {

class SideWalk {
public:
    SideWalk(const Node& a, const Node& b) : a_(a), b_(b), dx_(b.x - a.x), dy_(b.y - a.y) {}

    void run(std::vector<Node>& trace) {
        SubmeshTriangle* T = start_triangle();
        if (!T) report_error(Message::SubmeshGap);
        trace.back().triangle = T;
        int exit = forward_edge(*T);
        double reached = 0;  // how far along the span the last point lies
        for (uint32_t steps = 0;; ++steps) {
            if (T == b_.triangle || point_in_triangle(T, b_)) break;
            if (steps >= submesh.triangle_count) report_error(Message::SubmeshGap);
            Point X = crossing(*T, exit);
            double t = along(X);
            if (t >= 1) break;  // b lies in T before the span leaves it
            SubmeshTriangle* N = T->neighbours[exit];
            if (!N) report_error(Message::SubmeshGap);
            if (t > reached) {
                Node p{};
                p.x = X.x;
                p.y = X.y;
                p.triangle = N;
                interpolate_size(p);
                trace.push_back(p);
                reached = t;
            } else {
                trace.back().triangle = N;
            }
            exit = other_crossed_edge(*N, *T);
            T = N;
        }
        trace.back().triangle = T;
    }

private:
    // Twice the signed area of a, b, v: positive when v lies left of a -> b,
    // exactly 0 at a and at b.
    double side(const Point& v) const { return dx_ * (v.y - a_.y) - dy_ * (v.x - a_.x); }
    bool left(const Point& v) const { return side(v) > 0; }

    bool crossed(const SubmeshTriangle& t, int e) const {
        return left(*t.corners[e]) != left(*t.corners[(e + 1) % 3]);
    }

    bool crossed_at_all(const SubmeshTriangle& t) const {
        return crossed(t, 0) || crossed(t, 1) || crossed(t, 2);
    }

    // Where the line a -> b meets crossed edge e of t.
    Point crossing(const SubmeshTriangle& t, int e) const {
        const Node& p = *t.corners[e];
        const Node& q = *t.corners[(e + 1) % 3];
        double sp = side(p), sq = side(q);
        double u = sp / (sp - sq);
        return Point{p.x + u * (q.x - p.x), p.y + u * (q.y - p.y)};
    }

    // The position of a point of the line along the span: 0 at a, 1 at b.
    double along(const Point& x) const {
        return ((x.x - a_.x) * dx_ + (x.y - a_.y) * dy_) / (dx_ * dx_ + dy_ * dy_);
    }

    // How fast the crossing of edge e moves along the span as the span is
    // shifted to the left: orders two crossings at the same vertex.
    double drift(const SubmeshTriangle& t, int e) const {
        const Node* l = t.corners[e];
        const Node* r = t.corners[(e + 1) % 3];
        if (!left(*l)) std::swap(l, r);
        return ((l->x - r->x) * dx_ + (l->y - r->y) * dy_) / (side(*l) - side(*r));
    }

    // Of the two crossed edges of t, the one farther along the span.
    int forward_edge(const SubmeshTriangle& t) const {
        int first = -1, second = -1;
        for (int e = 0; e < 3; ++e) {
            if (!crossed(t, e)) continue;
            if (first < 0) first = e;
            else second = e;
        }
        double t1 = along(crossing(t, first)), t2 = along(crossing(t, second));
        if (t1 != t2) return t2 > t1 ? second : first;
        return drift(t, second) > drift(t, first) ? second : first;
    }

    // The crossed edge of n other than the one it shares with from.
    int other_crossed_edge(const SubmeshTriangle& n, const SubmeshTriangle& from) const {
        for (int e = 0; e < 3; ++e)
            if (n.neighbours[e] != &from && crossed(n, e)) return e;
        return -1;  // not reached: the shared edge is crossed, so one other is
    }

    // The triangle the walk starts in: a's own when the span crosses it,
    // otherwise one around a corner of it that holds a and is crossed.
    SubmeshTriangle* start_triangle() const {
        SubmeshTriangle* t0 = a_.triangle;
        if (!t0 || crossed_at_all(*t0)) return t0;
        for (Node* v : t0->corners)
            for (SubmeshTriangle* t : triangles_around(*t0, v))
                if (crossed_at_all(*t) && point_in_triangle(t, a_)) return t;
        return nullptr;
    }

    // The triangles that share corner v with t, reached across edges at v.
    static std::vector<SubmeshTriangle*> triangles_around(SubmeshTriangle& t, const Node* v) {
        std::vector<SubmeshTriangle*> found{&t};
        for (size_t i = 0; i < found.size(); ++i) {
            SubmeshTriangle& s = *found[i];
            for (int e = 0; e < 3; ++e) {
                SubmeshTriangle* n = s.neighbours[e];
                if (!n || (s.corners[e] != v && s.corners[(e + 1) % 3] != v)) continue;
                bool known = false;
                for (SubmeshTriangle* f : found) known = known || f == n;
                if (!known) found.push_back(n);
            }
        }
        return found;
    }

    const Node& a_;
    const Node& b_;
    double dx_, dy_;
};

}  // namespace

void walk_span_by_sides(const Node& a, const Node& b, std::vector<Node>& trace) {
    SideWalk(a, b).run(trace);
}
