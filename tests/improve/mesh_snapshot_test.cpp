#include "improve/mesh_snapshot.h"

#include <sstream>
#include <string>
#include <vector>

#include "improve/mesh_repair.h"
#include "mesh/consistency.h"
#include "mesh/cosmetics.h"
#include "mesh/quad_grid.h"
#include "test_support.h"

namespace {

using MeshSnapshotTest = KiromTest;

// Everything of the nodes and elements that the repair may change.
std::string mesh_text() {
    std::ostringstream text;
    text << node_pool.count() << " nodes\n";
    node_pool.for_each([&](const Node& n) {
        text << n.x << " " << n.y << " " << n.flags << " " << n.degree << " :";
        for (int32_t i = 0; i < n.element_count; ++i) text << " " << n.elements[i]->number;
        text << "\n";
    });
    element_pool.for_each([&](const Element& e) {
        text << e.number << " " << e.flags << " " << e.area2 << " :";
        for (const Node* c : e.nodes) text << " " << c->number;
        text << "\n";
    });
    return text.str();
}

// A hexagon meshed anew into four elements (two nodes and two elements
// more), a doublet removed and a node moved: restore() undoes them all.
TEST_F(MeshSnapshotTest, RestoreUndoesMovesRemeshesAndRemovals) {
    std::vector<Node*> nodes;
    for (const Point& p : std::vector<Point>{{1, 0}, {1, 1}, {1, 2}, {1, 3}, {0, 3}, {0, 1}})
        nodes.push_back(grid_node(p.x, p.y, GRID_BOUNDARY));
    Element* first = grid_quad(nodes[4], nodes[1], nodes[2], nodes[3]);
    grid_quad(nodes[1], nodes[4], nodes[5], nodes[0]);
    const InteriorDoublet s = interior_doublet(5, 0);
    nodes.insert(nodes.end(), {s.a, s.b, s.c, s.d, s.p});
    set_degrees(nodes);
    const std::string before = mesh_text();

    MeshSnapshot snapshot;
    snapshot.take();
    SearchBudget budget{1 << 20};
    ASSERT_TRUE(remesh_hexagon(*first, budget));
    ASSERT_EQ(remove_doublet_nodes(), 1);
    nodes[0]->x = 7;
    ASSERT_EQ(node_pool.count(), 13);
    ASSERT_EQ(element_pool.count(), 6);

    snapshot.restore();
    EXPECT_EQ(mesh_text(), before);
    std::vector<std::string> problems = mesh_consistency_problems();
    EXPECT_TRUE(problems.empty()) << problems.front();
    // Records given back are handed out again under the same numbers.
    EXPECT_EQ(new_node()->number, 12);
    EXPECT_EQ(new_element()->number, 5);
}

}  // namespace
