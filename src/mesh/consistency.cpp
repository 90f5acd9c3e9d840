// The mesh's self-checks: links, degrees against edges, loops, sides, elements.
#include "mesh/consistency.h"

#include <cstdio>
#include <unordered_map>

#include "store/blocks.h"
#include "store/contour.h"
#include "store/elems.h"
#include "store/nodes.h"

namespace {

// Checks the live mesh and returns one line of text per broken rule, reading nodes and elements
// without changing them. The edge checks all start from edge_key, which gives both directions of
// an edge the same key, and each call builds its maps afresh, so a result always reflects the mesh
// as it stands. The area check runs after the structure check and adds to its list, while the loop
// and side checks follow next and prev instead of elements.
struct EdgeUse {
    int forward = 0;   // uses from the lower-addressed node to the higher
    int backward = 0;
};

using EdgeMap = std::unordered_map<unsigned long long, EdgeUse>;

// Edges are keyed by the pool numbers of their ends; creation numbers are
// unique until renumbering, and after it the live numbers are.
unsigned long long edge_key(const Node* a, const Node* b, bool& forward) {
    // Going through uint32_t stops sign extension, so neither number can spill into the other half
    // of the key.
    auto x = static_cast<unsigned long long>(static_cast<uint32_t>(a->number));
    auto y = static_cast<unsigned long long>(static_cast<uint32_t>(b->number));
    forward = x < y;
    // Going from node 7 to node 3 gives 3 << 32 | 7 with forward false; from 3 to 7 gives the same
    // key with forward true.
    return forward ? (x << 32 | y) : (y << 32 | x);
}

// Each edge's two ends, the lower-numbered first.
std::unordered_map<unsigned long long, std::pair<const Node*, const Node*>> edge_ends() {
    std::unordered_map<unsigned long long, std::pair<const Node*, const Node*>> ends;
    for_each_live_element([&](Element& e) {
        for (int k = 0; k < 4; ++k) {
            bool forward = false;
            const Node* a = e.nodes[k];
            const Node* b = e.nodes[(k + 1) % 4];
            // emplace keeps an entry that already exists, so an edge shared by two elements is
            // held once and edge_degrees counts it once.
            ends.emplace(edge_key(a, b, forward), forward ? std::make_pair(a, b) : std::make_pair(b, a));
        }
    });
    return ends;
}

EdgeMap collect_edges() {
    EdgeMap edges;
    for_each_live_element([&](Element& e) {
        for (int k = 0; k < 4; ++k) {
            bool forward;
            // A new key starts with both counts at zero. Neighbours that run the same way round
            // cross their shared edge in opposite directions, leaving one use in each.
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

// The distinct element edges at every node, by node.
std::unordered_map<const Node*, int32_t> edge_degrees() {
    std::unordered_map<const Node*, int32_t> degrees;
    // Every distinct edge adds one to both its ends; a node without edges gets no entry, which
    // degree_problems reads as 0.
    for (const auto& [key, ends] : edge_ends()) {
        degrees[ends.first] += 1;
        degrees[ends.second] += 1;
    }
    return degrees;
}

void element_corner_problems(Element& e, std::vector<std::string>& problems) {
    for (int k = 0; k < 4; ++k) {
        Node* c = e.nodes[k];
        // The null test has to come first, and the return keeps the tests below from using such a
        // corner.
        if (!c || (c->flags & NODE_DELETED)) {
            problems.push_back(describe("element with a deleted corner:", e.number));
            return;
        }
        if (element_position(*c, &e) < 0)
            problems.push_back(describe("corner does not list element", e.number));
        // Looking only at later corners reports each equal pair once; a node at corners 0, 1 and 2
        // still gives three lines.
        for (int j = k + 1; j < 4; ++j)
            if (e.nodes[j] == c) problems.push_back(describe("repeated corner in element", e.number));
    }
}

// Walks next from first: every step must come back along prev. Such a walk
// cannot run into a cycle that misses first, so it ends.
void loop_walk_problems(const Node* first, uint32_t domain, std::vector<std::string>& problems) {
    const Node* p = first;
    do {
        // A missing next must be caught before next->prev is read. Testing before stepping also
        // covers the link that closes the loop back to first.
        if (!p->next || p->next->prev != p) {
            problems.push_back(describe("loop link broken in domain", static_cast<int>(domain)));
            return;
        }
        p = p->next;
    } while (p != first);
}
// Steps along next from a to b, -1 when b is not met within the pool's count.
int32_t steps_along_next(const Node* a, const Node* b) {
    int32_t steps = 0;
    for (const Node* p = a; p != b; p = p->next) {
        // The step limit ends a walk caught in a cycle that misses b, and the null test one along
        // an open chain. When a is b the loop is skipped and the result is 0.
        if (!p || steps > node_pool.count()) return -1;
        steps += 1;
    }
    return steps;
}

}  // namespace

std::vector<std::string> mesh_structure_problems() {
    std::vector<std::string> problems;
    for_each_live_element([&](Element& e) { element_corner_problems(e, problems); });
    for_each_live_node([&](Node& n) {
        for (int32_t i = 0; i < n.element_count; ++i) {
            Element* e = n.elements[i];
            if ((e->flags & ELEM_DELETED) || corner_position(*e, &n) < 0)
                problems.push_back(describe("node lists a foreign or deleted element:", n.number));
        }
    });
    for (const auto& [key, use] : collect_edges()) {
        // Three uses of an edge must put at least two in one direction, so this also catches edges
        // with more than two elements. The upper half of the key is the smaller node number.
        if (use.forward > 1 || use.backward > 1)
            problems.push_back(describe("edge used twice in one direction, low node",
                                        static_cast<int>(key >> 32)));
    }
    return problems;
}

std::vector<std::string> degree_problems(bool skip_vertices) {
    std::vector<std::string> problems;
    std::unordered_map<const Node*, int32_t> degrees = edge_degrees();
    for_each_live_node([&](Node& n) {
        if (skip_vertices && (n.flags & NODE_VERTEX)) return;
        auto found = degrees.find(&n);
        int32_t edges = found == degrees.end() ? 0 : found->second;
        // Nodes without elements are passed over, since no element edge could account for their
        // degree.
        if (n.element_count > 0 && n.degree != edges)
            problems.push_back(describe("degree does not match the edges at node", n.number));
    });
    return problems;
}

std::vector<std::string> mesh_consistency_problems() {
    std::vector<std::string> problems = mesh_structure_problems();
    for_each_live_element([&](Element& e) {
        double area = 0;
        for (int k = 0; k < 4; ++k) {
            const Node* c = e.nodes[k];
            const Node* d = e.nodes[(k + 1) % 4];
            // Sums twice the signed area: the square (0,0), (1,0), (1,1), (0,1) gives 0 + 1 + 1 +
            // 0 = 2, and the reverse order gives -2.
            area = area + (c->x * d->y - c->y * d->x);
        }
        // Negating the comparison also reports an area that is not a number, along with zero and
        // negative ones.
        if (!(area > 0)) problems.push_back(describe("element not counter-clockwise:", e.number));
    });
    return problems;
}

std::vector<std::string> loop_problems() {
    std::vector<std::string> problems;
    for (uint32_t i = 0; i < domain_count(); ++i) {
        const Domain& d = domain_table[i];
        if (d.first) loop_walk_problems(d.first, d.number, problems);
    }
    return problems;
}

std::vector<std::string> side_count_problems() {
    std::vector<std::string> problems;
    for (const ContourSide* s : side_list()) {
        int32_t own = steps_along_next(s->start, s->end);
        if (own < 0) problems.push_back(describe("side row does not reach its end, count", s->count));
        // A twin row that never reaches its end counts as -1 and so differs from any valid own
        // count.
        if (s->twin_domain && steps_along_next(s->twin_start, s->twin_end) != own)
            problems.push_back(describe("shared side rows of different lengths, count", s->count));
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
                // One live element is enough; stopping here counts the node once however many
                // elements share it.
                break;
            }
    });
    for (const auto& [key, use] : collect_edges()) {
        counts.edges += 1;
        if (use.forward + use.backward == 1) counts.boundary_edges += 1;
    }
    return counts;
}
