// LayerBuild: the state of one layer being laid on a domain.
#pragma once
#include <vector>

#include "store/blocks.h"

// Thrown where the layer cannot be laid on a domain: the domain then keeps
// its loop without the layer. reason says what was met.
struct LayerGivesWay {
    const char* reason;
};

// One layer being laid along one domain's loop: the new front nodes in the
// order they were made, which is their order along the front.
struct LayerBuild {
    Domain* domain;
    std::vector<Node*> front;
};

// Whether two sides of the loop through first that do not follow each
// other cross at a point inside both.
bool front_crosses_itself(const Node* first);
// Whether the loop through first encloses no area counter-clockwise.
bool front_turns_over(const Node* first);

// Number of nodes of the loop through first.
uint32_t loop_length(const Node* first);

// The last front node; gives way while the front is empty.
Node* last_front_node(LayerBuild& b);

// A new front node at `at`, appended to the front: size of the boundary node
// it was made from, degree 2, the domain, and extra_flags. Message 1 when the
// front cannot grow.
Node* add_front_node(LayerBuild& b, const Point& at, const Node& from, uint32_t extra_flags);

// A new layer element q0 q1 q2 q3 (counter-clockwise), attached to the four
// corners' lists, area2 = |q0 q2| |q1 q3| / 2, drawn. Degrees are the
// caller's.
void add_layer_element(Node& q0, Node& q1, Node& q2, Node& q3);

// Handles boundary node cur by its angle class: the sharp corner, the cut of
// a sharp successor (cur then moves to that successor), the flat node and
// the fan elements of reflex and fold corners (cur is then handled again as
// the class below). Gives way at two sharp corners in a row or a node
// without a class.
void handle_corner(LayerBuild& b, Node*& cur);

// Lays the whole row from s, the node of smallest angle, with its start,
// walk and closing element. Gives way when the row cannot be closed by one
// quadrilateral.
void lay_row(LayerBuild& b, Node& s);
