// Drawing of the geometry, the mesh and the submesh in world coordinates.
#pragma once

struct Node;
struct Element;

// Drawing of the geometry, the mesh and the submesh in world coordinates.
// Those marked "switch" draw nothing when draw_enabled is off.

// Red line loop per submesh triangle (switch).
void draw_submesh();
// Black segment prev -> node for every node with NODE_OPEN, deleted or not
// (switch; the colour is set either way).
void draw_contours();
// Black line loop per live element.
void draw_mesh();
// Every coded edge of the finished mesh in its code's colour, 3 pixels wide,
// and a key of the codes (labels from the Name lines) in the picture's top
// right corner.
void draw_coded_edges();
// Blue rectangle of the geometry box.
void draw_geometry_box(double x, double y, double width, double height);
// Blue zoom rectangle, then a flush.
void draw_zoom_box(double x1, double x2, double y1, double y2);
// Black split line from a to b, then a redisplay request (switch).
void draw_segment(const Node& a, const Node& b);
// Line loop through the element's corners in the current colour.
void draw_element(const Element& e);
