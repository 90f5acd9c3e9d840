#include "front_fixture.h"

#include <cmath>
#include <random>
#include <set>

#include "store/elems.h"
#include "store/geometry_ops.h"
#include "store/node_class.h"
#include "store/nodes.h"

Domain& new_test_domain() {
    Domain* d = new_domains(1);
    d->ops = default_geometry_ops();
    use_domain_ops(*d);
    return *d;
}

std::vector<Node*> polygon_loop(Domain& d, const std::vector<Point>& vertices,
                                const std::vector<int>& counts, double size) {
    std::vector<Node*> loop;
    size_t m = vertices.size();
    for (size_t i = 0; i < m; ++i) {
        const Point& a = vertices[i];
        const Point& b = vertices[(i + 1) % m];
        for (int j = 0; j < counts[i]; ++j) {
            Node* n = new_node();
            double t = static_cast<double>(j) / counts[i];
            n->x = a.x + (b.x - a.x) * t;
            n->y = a.y + (b.y - a.y) * t;
            n->size = size;
            n->degree = 2;
            n->domain = &d;
            n->flags = NODE_OPEN | NODE_CONTOUR | (j == 0 ? NODE_VERTEX : 0);
            loop.push_back(n);
        }
    }
    size_t n = loop.size();
    for (size_t i = 0; i < n; ++i) {
        loop[i]->next = loop[(i + 1) % n];
        loop[(i + 1) % n]->prev = loop[i];
    }
    for (Node* q : loop) {
        q->angle = current_ops.angle_at(*q->prev, *q, *q->next);
        if (q->angle > PI + EPS) q->flags |= NODE_REFLEX;
        q->area_term = current_ops.cross(*q->prev, *q);
        q->weight = split_weight(*q);
    }
    d.first = loop[0];
    return loop;
}

std::vector<Node*> random_star(Domain& d, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int tips = 4 + static_cast<int>(random() % 5);
    double h = 0.2 + 0.2 * unit(random);
    std::vector<Point> vertices;
    for (int i = 0; i < 2 * tips; ++i) {
        double radius = i % 2 == 0 ? 2.5 + 1.5 * unit(random) : 1.0 + 1.0 * unit(random);
        double theta = (i + 0.3 * (unit(random) - 0.5)) * PI / tips;
        vertices.push_back({radius * std::cos(theta), radius * std::sin(theta)});
    }
    std::vector<int> counts;
    int total = 0;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Point& a = vertices[i];
        const Point& b = vertices[(i + 1) % vertices.size()];
        int c = static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / h + 0.5);
        counts.push_back(c < 2 ? 2 : c);
        total += counts.back();
    }
    if (total % 2) counts.back() += 1;
    return polygon_loop(d, vertices, counts, h);
}

std::vector<Node*> loop_of(Node* first) {
    std::vector<Node*> nodes;
    Node* p = first;
    do {
        nodes.push_back(p);
        p = p->next;
    } while (p != first && nodes.size() < 100000);
    return nodes;
}

double element_area2(const Element& e) {
    double sum = 0;
    for (int i = 0; i < 4; ++i) {
        const Node& p = *e.nodes[i];
        const Node& q = *e.nodes[(i + 1) % 4];
        sum += p.x * q.y - p.y * q.x;
    }
    return sum;
}

std::string store_faults(const std::vector<Node*>& loop) {
    std::string faults;
    auto fault = [&](const std::string& what, int number) {
        faults += what + " " + std::to_string(number) + "\n";
    };
    for_each_live_element([&](Element& e) {
        std::set<const Node*> corners(e.nodes, e.nodes + 4);
        if (corners.size() != 4) fault("element with a repeated corner", e.number);
        for (Node* c : e.nodes) {
            if (c->flags & NODE_DELETED) fault("element on a deleted node", e.number);
            if (element_position(*c, &e) < 0) fault("element missing from a corner", e.number);
        }
    });
    for_each_live_node([&](Node& n) {
        if (n.element_count == 0) return;
        std::set<const Node*> neighbours;
        for (int32_t i = 0; i < n.element_count; ++i) {
            const Element& e = *n.elements[i];
            int at = -1;
            for (int c = 0; c < 4; ++c)
                if (e.nodes[c] == &n) at = c;
            if ((e.flags & ELEM_DELETED) || at < 0) {
                fault("stale list entry at node", n.number);
                continue;
            }
            neighbours.insert(e.nodes[(at + 1) % 4]);
            neighbours.insert(e.nodes[(at + 3) % 4]);
        }
        if (n.degree != static_cast<int32_t>(neighbours.size())) fault("wrong degree at node", n.number);
    });
    for (Node* q : loop)
        if (q->next->prev != q || q->prev->next != q) fault("broken link at node", q->number);
    return faults;
}
