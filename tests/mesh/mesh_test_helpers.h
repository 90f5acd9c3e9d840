#pragma once
#include <string>
#include <vector>

#include "recording_graphics.h"
#include "store/records.h"

// "(x,y)" of every corner of e, for readable comparisons.
std::string corners_text(const Element& e);
// "(x,y)(x,y)..." of the given points.
std::string points_text(const std::vector<Point>& pts);
// The live node at (x, y), or null.
Node* node_at(double x, double y);

// The split lines drawn on g so far, one line_text per segment.
std::vector<std::string> drawn_split_lines(const RecordingGraphics& g);
// How a segment from (x1, y1) to (x2, y2) is recorded.
std::string line_text(double x1, double y1, double x2, double y2);
