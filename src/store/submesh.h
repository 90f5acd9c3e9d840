// Submesh: the triangles and nodes of the loaded size field.
#pragma once
#include <cstdint>
#include <string>

#include "store/records.h"

// One submesh triangle; neighbour f lies across edge f (corner f to f + 1).
struct SubmeshTriangle {
    int32_t number;
    uint32_t visit_stamp;  // walk stamp; 0 = never entered
    Node* corners[3];
    SubmeshTriangle* neighbours[3];
};

// The loaded size field; empty until load_submesh.
struct Submesh {
    uint32_t node_count = 0;
    uint32_t triangle_count = 0;
    Node* nodes = nullptr;
    SubmeshTriangle* triangles = nullptr;
    uint32_t visit_counter = 0;
    bool loaded = false;
};

extern Submesh submesh;

// True once a submesh has been loaded.
bool submesh_loaded();

void reset_submesh();
