#include "mesh/consistency.h"

#include <cstdio>
#include <unordered_map>

#include "store/elems.h"
#include "store/nodes.h"

namespace {

struct EdgeUse {
    int forward = 0;   // uses from the lower-addressed node to the higher
    int backward = 0;
};

using EdgeMap = std::unordered_map<unsigned long long, EdgeUse>;

// Edges are keyed by the pool numbers of their ends; creation numbers are
// unique until renumbering, and after it the live numbers are.
unsigned long long edge_key(const Node* a, const Node* b, bool& forward) {
    auto x = static_cast<unsigned long long>(static_cast<uint32_t>(a->number));
    auto y = static_cast<unsigned long long>(static_cast<uint32_t>(b->number));
    forward = x < y;
    return forward ? (x << 32 | y) : (y << 32 | x);
}

EdgeMap collect_edges() {
    EdgeMap edges;
    for_each_live_element([&](Element& e) {
        for (int k = 0; k < 4; ++k) {
            bool forward;
            EdgeUse& use = edges[edge_key(e.nodes[k], e.nodes[(k + 1) % 4], forward)];
            (forward ? use.forward : use.backward) += 1;
        }
    });
    return edges;
}

std::string describe(const char* what, int number) {
    char line[96];
    std::snprintf(line, sizeof line, "%s %d", what, number);
    return line;
}

}  // namespace

std::vector<std::string> mesh_consistency_problems() {
    std::vector<std::string> problems;
    for_each_live_element([&](Element& e) {
        double area = 0;
        for (int k = 0; k < 4; ++k) {
            Node* c = e.nodes[k];
            Node* d = e.nodes[(k + 1) % 4];
            if (!c || (c->flags & NODE_DELETED)) {
                problems.push_back(describe("element with a deleted corner:", e.number));
                return;
            }
            if (element_position(*c, &e) < 0)
                problems.push_back(describe("corner does not list element", e.number));
            for (int j = k + 1; j < 4; ++j)
                if (e.nodes[j] == c) problems.push_back(describe("repeated corner in element", e.number));
            area = area + (c->x * d->y - c->y * d->x);
        }
        if (!(area > 0)) problems.push_back(describe("element not counter-clockwise:", e.number));
    });
    for_each_live_node([&](Node& n) {
        for (int32_t i = 0; i < n.element_count; ++i) {
            Element* e = n.elements[i];
            if ((e->flags & ELEM_DELETED) || corner_position(*e, &n) < 0)
                problems.push_back(describe("node lists a foreign or deleted element:", n.number));
        }
    });
    for (const auto& [key, use] : collect_edges()) {
        if (use.forward > 1 || use.backward > 1)
            problems.push_back(describe("edge used twice in one direction, low node",
                                        static_cast<int>(key >> 32)));
    }
    return problems;
}

MeshCounts mesh_counts() {
    MeshCounts counts{0, 0, 0, 0};
    for_each_live_element([&](Element&) { counts.elements += 1; });
    for_each_live_node([&](Node& n) {
        for (int32_t i = 0; i < n.element_count; ++i)
            if (!(n.elements[i]->flags & ELEM_DELETED)) {
                counts.nodes += 1;
                break;
            }
    });
    for (const auto& [key, use] : collect_edges()) {
        counts.edges += 1;
        if (use.forward + use.backward == 1) counts.boundary_edges += 1;
    }
    return counts;
}
