// Point: two coordinates.
#pragma once

// Anything that begins with two coordinates: nodes, submesh nodes and the
// few temporary points made along the way.
struct Point {
    double x;
    double y;
};
