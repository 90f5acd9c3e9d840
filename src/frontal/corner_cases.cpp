// The layer's elements and nodes at corners of the loop.
#include <cmath>

#include "frontal/layer_build.h"
#include "frontal/layer_point.h"

static bool is_sharp(const Node& n) { return n.flags & NODE_ANGLE_LT120; }

static void set_class(Node& n, uint32_t angle_class) {
    n.flags = (n.flags & ~NODE_ANGLE_CLASSES) | angle_class;
}

// One element covers the sharp corner cur; the front node of its successor
// also serves its predecessor, which gets no node of its own.
static void sharp_corner(LayerBuild& b, Node& cur) {
    Node& u = *cur.next;
    Node& w = *cur.prev;
    // A claimed predecessor means the walk came here over a cut sharp
    // corner: the element would cover that corner's edge a second time.
    if (is_sharp(u)) throw LayerGivesWay{"two sharp corners next to each other"};
    if (w.flags & NODE_DONE) throw LayerGivesWay{"a sharp corner right after a cut corner"};
    Node* n = add_front_node(b, layer_point(u, class_fractions(u.flags)), u, NODE_FRONT);
    add_layer_element(cur, u, *n, w);
    u.degree += 1;
    w.degree += 1;
    cur.flags |= NODE_DONE;
    w.flags |= NODE_DONE;
}

// The flat node cur cuts off its sharp successor u with one element; the
// last front node then serves the first edge after u.
static void cut_corner(LayerBuild& b, Node& cur) {
    Node& u = *cur.next;
    Node& after = *u.next;
    Node* p = last_front_node(b);
    add_layer_element(cur, u, after, *p);
    p->flags |= NODE_FRONT;
    after.degree += 1;
    p->degree += 1;
    cur.flags |= NODE_DONE;
    u.flags |= NODE_DONE;
}

static void flat_node(LayerBuild& b, Node& cur) {
    Node& u = *cur.next;
    Node* p = last_front_node(b);
    Node* n = add_front_node(b, layer_point(u, class_fractions(u.flags)), u, 0);
    add_layer_element(cur, u, *n, *p);
    u.degree += 1;
    p->degree += 1;
    cur.flags |= NODE_DONE;
}

// A fan element at a reflex corner: two new front nodes, the first turned
// by turn_a from the next edge at sqrt(2) times the distance to the last
// front node, the second by turn_b at that distance.
static void fan_element(LayerBuild& b, Node& cur, double turn_a, double turn_b) {
    Node& u = *cur.next;
    Node* p = last_front_node(b);
    Node* na = add_front_node(b, fan_point(cur, u, *p, turn_a, std::sqrt(2.0)), cur, 0);
    Node* nb = add_front_node(b, fan_point(cur, u, *p, turn_b, 1.0), cur, 0);
    add_layer_element(cur, *nb, *na, *p);
    cur.degree += 1;
    p->degree += 1;
}

void handle_corner(LayerBuild& b, Node*& cur) {
    for (;;) {
        switch (cur->flags & NODE_ANGLE_CLASSES) {
            case NODE_ANGLE_LT120:
                sharp_corner(b, *cur);
                return;
            case NODE_ANGLE_LT210:
                if (is_sharp(*cur->next)) {
                    cut_corner(b, *cur);
                    cur = cur->next;
                } else {
                    flat_node(b, *cur);
                }
                return;
            case NODE_ANGLE_LT320:
                fan_element(b, *cur, cur->angle / 2, cur->angle / 3);
                set_class(*cur, NODE_ANGLE_LT210);
                break;
            case NODE_ANGLE_GE320:
                fan_element(b, *cur, 0.625 * cur->angle, 0.5 * cur->angle);
                set_class(*cur, NODE_ANGLE_LT320);
                cur->angle = cur->angle * 0.75;
                break;
            default:
                throw LayerGivesWay{"a node without an angle class"};
        }
    }
}
