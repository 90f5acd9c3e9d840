#include "submesh_support.h"

#include <cstdio>

#include "io/submesh_reader.h"
#include "run/submesh_stages.h"
#include "store/nodes.h"
#include "store/submesh.h"

std::string submesh_text(const std::vector<SubmeshNode>& nodes,
                         const std::vector<SubmeshCorners>& triangles) {
    std::string text =
        std::to_string(nodes.size()) + "\n" + std::to_string(triangles.size()) + "\n";
    char line[128];
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Seventeen significant digits bring each double back unchanged when read, so tests can
        // compare coordinates closely. Numbers in the file start at 1, hence i + 1.
        std::snprintf(line, sizeof line, "%zu %.17g %.17g %.17g\n", i + 1, nodes[i][0],
                      nodes[i][1], nodes[i][2]);
        text += line;
    }
    for (size_t i = 0; i < triangles.size(); ++i) {
        std::snprintf(line, sizeof line, "%zu %d %d %d\n", i + 1, triangles[i][0],
                      triangles[i][1], triangles[i][2]);
        text += line;
    }
    return text;
}

void load_test_submesh(const ScratchDir& dir, const std::vector<SubmeshNode>& nodes,
                       const std::vector<SubmeshCorners>& triangles) {
    load_submesh(dir.write("test.sub", submesh_text(nodes, triangles)));
    apply_submesh_stages();
}

std::vector<Node*> make_loop(const std::vector<SubmeshNode>& points) {
    std::vector<Node*> loop;
    for (const SubmeshNode& p : points) {
        Node* n = new_node();
        n->x = p[0];
        n->y = p[1];
        n->size = p[2];
        n->flags = NODE_OPEN | NODE_CONTOUR | NODE_VERTEX;
        n->degree = 2;
        loop.push_back(n);
    }
    // The index wraps, so the last node links to the first; a single point becomes its own next
    // and prev.
    for (size_t i = 0; i < loop.size(); ++i) {
        loop[i]->next = loop[(i + 1) % loop.size()];
        loop[(i + 1) % loop.size()]->prev = loop[i];
    }
    return loop;
}

std::vector<Node*> nodes_between(const Node& a, const Node& b) {
    std::vector<Node*> between;
    // The end is recognised by address, so b must be reachable from a along next; if it follows a
    // directly, the result is empty.
    for (Node* n = a.next; n != &b; n = n->next) between.push_back(n);
    return between;
}

void load_grid(const ScratchDir& dir, double (*size)(double x, double y), int k) {
    std::vector<SubmeshNode> nodes;
    for (int j = 0; j <= k; ++j)
        for (int i = 0; i <= k; ++i) nodes.push_back({double(i), double(j), size(i, j)});
    std::vector<SubmeshCorners> triangles;
    // Nodes are stored row by row and numbered from 1: with k = 2, at(1, 0) is 2 and at(0, 1) is
    // 4.
    auto at = [k](int i, int j) { return j * (k + 1) + i + 1; };
    for (int j = 0; j < k; ++j)
        for (int i = 0; i < k; ++i) {
            triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    load_test_submesh(dir, nodes, triangles);
}
