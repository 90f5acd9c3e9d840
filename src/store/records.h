// Node, Element and ContourSide: the mesh's records.
#pragma once
#include <cstdint>

#include "store/element_list.h"
#include "store/node_flags.h"
#include "store/point.h"

struct Domain;
struct SubmeshTriangle;
struct Element;

// One mesh point. Records are zero-filled when handed out by the pool and
// never move, so they are referred to directly.
struct Node : Point {
    double angle;       // interior angle of the node's current loop
    double area_term;   // prev.x*y - prev.y*x: sums to twice the loop area
    double size;        // desired element size here
    SubmeshTriangle* triangle;  // submesh triangle last located in
    Node* prev;
    Node* next;
    Node* merged_into;  // survivor of a stitching merge, or null
    uint32_t flags;
    int32_t degree;     // mesh edges ending here so far
    double weight;      // preference as a split-line end; lower is better
    int32_t number;
    int32_t element_count;
    ElementList elements;
    Domain* domain;     // whose geometry operations apply to the node
};

// One quadrilateral; corners counter-clockwise.
struct Element {
    int32_t number;
    double area2;
    Node* nodes[4];
    double shape_quality;
    double size_log_ratio;
    uint32_t flags;
    uint32_t domain;  // number of the domain it was made in (1-based), 0 if none
};
// The domain number sits in what was padding after the flags.
static_assert(sizeof(Element) == 72);

// One side of a contour loop; a side shared by two domains is one record
// with the twin fields set.
struct ContourSide {
    Node* start;
    Node* twin_start;
    Node* end;
    Node* twin_end;
    Domain* domain;
    Domain* twin_domain;
    double radius;
    int32_t kind;  // SIDE_LINE or SIDE_ARC
    double ideal_count;
    double length;
    int32_t count;
    // A side between a domain and its inclusion: stitched keeping its
    // contour flags, so that the domains keep their drawn areas.
    bool interface;
    // A cut between two parts of one drawn domain: always folded with its
    // twin and stitched dropping its contour flags, whatever the settings.
    bool cut;
};

inline constexpr int32_t SIDE_LINE = 1;
inline constexpr int32_t SIDE_ARC = 2;

// Appends e to n's element list.
void attach_element(Node& n, Element* e);
// Removes position i of n's element list (the degree is the caller's).
void detach_element_at(Node& n, int32_t i);
// Position of e in n's list, or -1.
int32_t element_position(const Node& n, const Element* e);
// Position of n among e's four corners, or -1.
int32_t corner_position(const Element& e, const Node* n);
// Appends every element of from's list to to's list and makes to the corner
// in place of from; from's own list and both degrees are left as they are.
void move_elements(Node& from, Node& to);
