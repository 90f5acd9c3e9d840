#pragma once
#include <vector>

#include "mesh/loop_task.h"
#include "store/records.h"

// A loop node given by hand: on_side marks a node placed inside a side,
// whose angle is exactly pi as the side subdivision gives it.
struct LoopPoint {
    double x, y;
    bool on_side = false;
};

// Links new nodes through pts (counter-clockwise) into a closed loop: sizes
// `size`, flags NODE_OPEN | NODE_CONTOUR, angle by angle_at (pi on side
// nodes), NODE_REFLEX above pi + 2^-28, area_term by cross, degree 2, split
// weight. Returns the nodes in loop order.
std::vector<Node*> make_loop(const std::vector<LoopPoint>& pts, double size = 1.0);

// A polygon whose side i (from vertex i to i + 1) is split into counts[i]
// elements by the current line_subdivision; sizes per vertex (all `size`
// when empty). Returns all nodes in loop order.
std::vector<Node*> make_polygon(const std::vector<Point>& vertices,
                                const std::vector<int>& counts, double size = 1.0,
                                const std::vector<double>& sizes = {});

// The task the driver would hand over for a loop starting at first.
LoopTask loop_task(Node* first, const double* weights = WEIGHTS_DEFAULT);

// prev, next, angle and area_term of every node of a loop, to compare after
// a mesher call.
struct LoopSnapshot {
    struct Entry {
        Node* node;
        Node* prev;
        Node* next;
        double angle;
        double area_term;
    };
    explicit LoopSnapshot(const std::vector<Node*>& loop);
    void expect_unchanged() const;
    std::vector<Entry> entries;
};

// Checks the mesh of a loop: every element counter-clockwise with four
// distinct corners that list it, every loop side in exactly one element and
// every other edge in two, Euler's relation V - E + F = 1, degree = elements
// (+ 1 on the loop), element areas summing to the loop's area.
void expect_valid_mesh(const std::vector<Node*>& loop);

// The live elements in creation order.
std::vector<Element*> all_elements();
