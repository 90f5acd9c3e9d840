#include "mesh/cosmetics.h"

#include <string>
#include <vector>

#include "base/workers.h"
#include "mesh/quad_grid.h"
#include "mesh/rule_pass.h"
#include "test_support.h"

namespace {

int corner_of(const Element& e, const Node* n) {
    for (int k = 0; k < 4; ++k)
        if (e.nodes[k] == n) return k;
    return -1;
}

std::vector<Element*> list_of(const Node& n) {
    std::vector<Element*> out;
    for (int i = 0; i < n.element_count; ++i) out.push_back(n.elements[i]);
    return out;
}

std::vector<Node*> corners(const Element& e) {
    return {e.nodes[0], e.nodes[1], e.nodes[2], e.nodes[3]};
}

// Live elements list their live corners and back; interior degrees match.
void expect_consistent_mesh() {
    for_each_live_element([](Element& e) {
        for (Node* c : e.nodes) {
            EXPECT_FALSE(c->flags & NODE_DELETED) << "element " << e.number;
            EXPECT_GE(element_position(*c, &e), 0) << "element " << e.number;
        }
    });
    for_each_live_node([](Node& n) {
        for (Element* e : list_of(n)) {
            EXPECT_FALSE(e->flags & ELEM_DELETED) << "node " << n.number;
            EXPECT_GE(corner_of(*e, &n), 0) << "node " << n.number;
        }
        if (!(n.flags & NODE_OPEN)) {
            EXPECT_EQ(n.degree, n.element_count) << "node " << n.number;
        }
    });
}

// Everything the rules may change, for an exact before/after comparison.
struct TopologySnapshot {
    std::vector<std::vector<Element*>> lists;
    std::vector<uint32_t> node_flags;
    std::vector<int32_t> degrees;
    std::vector<std::vector<Node*>> element_corners;
    std::vector<uint32_t> element_flags;

    TopologySnapshot() {
        node_pool.for_each([&](Node& n) {
            lists.push_back(list_of(n));
            node_flags.push_back(n.flags);
            degrees.push_back(n.degree);
        });
        element_pool.for_each([&](Element& e) {
            element_corners.push_back(corners(e));
            element_flags.push_back(e.flags);
        });
    }
    bool operator==(const TopologySnapshot&) const = default;
};

// Two elements around the interior node n (degree 2) inside the boundary
// a-b-c-d: e1 = a-b-c-n, e2 = a-n-c-d.
struct Doublet {
    Node* a = grid_node(0, 0, NODE_OPEN | NODE_CONTOUR);
    Node* b = grid_node(2, 0, NODE_OPEN | NODE_CONTOUR);
    Node* c = grid_node(2, 2, NODE_OPEN | NODE_CONTOUR);
    Node* d = grid_node(0, 2, NODE_OPEN | NODE_CONTOUR);
    Node* n = grid_node(0.8, 1.2);
    Element* e1 = grid_quad(a, b, c, n);
    Element* e2 = grid_quad(a, n, c, d);
    Doublet() { set_degrees({a, b, c, d, n}); }
};

// The inner element e = c0-c1-c2-c3 of a square ring: four side elements
// join it to the boundary o0-o1-o2-o3, so every inner corner has three edges.
struct SquareInSquare {
    Node* o[4] = {grid_node(0, 0, NODE_OPEN | NODE_CONTOUR), grid_node(3, 0, NODE_OPEN | NODE_CONTOUR),
                  grid_node(3, 3, NODE_OPEN | NODE_CONTOUR), grid_node(0, 3, NODE_OPEN | NODE_CONTOUR)};
    Node* c[4] = {grid_node(1, 1), grid_node(2, 1), grid_node(2, 2), grid_node(1, 2)};
    Element* e = grid_quad(c[0], c[1], c[2], c[3]);
    Element* s[4] = {grid_quad(o[0], o[1], c[1], c[0]), grid_quad(o[1], o[2], c[2], c[1]),
                     grid_quad(o[2], o[3], c[3], c[2]), grid_quad(o[3], o[0], c[0], c[3])};
    SquareInSquare() { set_degrees({o[0], o[1], o[2], o[3], c[0], c[1], c[2], c[3]}); }
};

// The edge p-q between two three-edge nodes, inside the hexagon
// r1, r0, xp, sa, sb, xq: e = p-q-r1-r0, f = q-p-sa-sb, gp = sa-p-r0-xp,
// gq = r1-q-sb-xq. r1, sb, xp, xq are contour corners of 90 degrees (weight
// 20); r0 and sa are plain interior nodes (weight 18 with degree 1).
struct EdgePair {
    Node* p = grid_node(-0.5, 0);
    Node* q = grid_node(0.5, 0);
    Node* r1 = grid_node(1, 1, NODE_OPEN | NODE_CONTOUR);
    Node* r0 = grid_node(-1, 1);
    Node* sa = grid_node(-1, -1);
    Node* sb = grid_node(1, -1, NODE_OPEN | NODE_CONTOUR);
    Node* xp = grid_node(-2, 0, NODE_OPEN | NODE_CONTOUR);
    Node* xq = grid_node(2, 0, NODE_OPEN | NODE_CONTOUR);
    Element* e = grid_quad(p, q, r1, r0);
    Element* f = grid_quad(q, p, sa, sb);
    Element* gp = grid_quad(sa, p, r0, xp);
    Element* gq = grid_quad(r1, q, sb, xq);
    EdgePair() {
        set_degrees({p, q, r1, r0, sa, sb, xp, xq});
        for (Node* n : {r1, r0, sa, sb, xp, xq}) n->angle = 1.5707963267948966;
    }
};

Node* boundary_node() { return grid_node(0, 0, GRID_BOUNDARY); }
Node* kept_node() { return grid_node(0, 0, NODE_NO_COSMETICS); }
Element* fan_quad(Node* n) { return grid_quad(n, boundary_node(), boundary_node(), boundary_node()); }

// Chains in which a rule's change makes a node or an element made later
// qualify, so that a pass in pool order changes both.

// The doublet n goes first; the interior node a, made after it, is left
// with two edges. e1 = a-b-c-n, e2 = a-n-c-d, e3 = a-d-x-b around a.
void doublet_chain() {
    Node* n = grid_node(0.8, 1.2);
    Node* b = boundary_node();
    Node* c = boundary_node();
    Node* d = boundary_node();
    Node* x = boundary_node();
    Node* a = grid_node(0, 0);
    grid_quad(a, b, c, n);
    grid_quad(a, n, c, d);
    grid_quad(a, d, x, b);
    set_degrees({n, b, c, d, x, a});
}

// e = c0-c1-c2-c3 collapses along c0-c2; c1 drops from four edges to three,
// so f = c1-b-z-b, made after, collapses along c1-z.
void diagonal_chain() {
    Node* c[4] = {grid_node(0, 0), grid_node(0, 0), grid_node(0, 0), boundary_node()};
    Node* z = grid_node(0, 0);
    grid_quad(c[0], c[1], c[2], c[3]);
    for (Node* n : {c[0], c[0], c[2], c[2], c[1], c[1]}) fan_quad(n);
    grid_quad(c[1], boundary_node(), z, boundary_node());
    for (int k = 0; k < 2; ++k) fan_quad(z);
    std::vector<Node*> all;
    node_pool.for_each([&](Node& n) { all.push_back(&n); });
    set_degrees(all);
}

// The pair p-q of the hexagon r1, r0, xp, sa, sb, xq (as in EdgePair) merges
// with the diagonal sb-r0; r1, which had four elements around it (e, gq and
// p1, p2 beyond r0 and xq), keeps three, so its edge to y in p1 = r0-r1-y-t,
// made after, merges with p2 = r1-xq-u-y and the third element g = t-y-u-w
// at y.
void adjacent_chain() {
    Node* p = grid_node(0, 0);
    Node* q = grid_node(0, 0);
    Node* r1 = grid_node(0, 0);
    Node* r0 = kept_node();
    Node* sa = kept_node();
    Node* sb = boundary_node();
    Node* xp = boundary_node();
    Node* xq = boundary_node();
    Node* y = grid_node(0, 0);
    Node* t = kept_node();
    Node* u = kept_node();
    Node* w = boundary_node();
    sb->angle = 3.141592653589793;  // weighs 0: sb-r0 is the lighter diagonal
    grid_quad(p, q, r1, r0);
    grid_quad(q, p, sa, sb);
    grid_quad(sa, p, r0, xp);
    grid_quad(r1, q, sb, xq);
    grid_quad(r0, r1, y, t);
    grid_quad(r1, xq, u, y);
    grid_quad(t, y, u, w);
    set_degrees({p, q, r1, r0, sa, sb, xp, xq, y, t, u, w});
}

}  // namespace

using Cosmetics = KiromTest;

// With several workers the rules' candidates are found at once before each
// pass; the passes must still give what they give in turn, where one change
// makes a node or element further on qualify.
TEST_F(Cosmetics, RulesGiveTheSameOnEveryWorkerCount) {
    set_rule_pass_min_records(1);
    struct Case {
        void (*chain)();
        int32_t (*rule)();
    } cases[] = {{doublet_chain, remove_doublet_nodes},
                 {diagonal_chain, collapse_diagonal_pairs},
                 {adjacent_chain, merge_adjacent_pairs}};
    for (const Case& c : cases) {
        TopologySnapshot after[2];
        for (int workers : {1, 8}) {
            reset_program_state();
            set_worker_count(workers);
            for (int k = 0; k < 3; ++k) c.chain();
            EXPECT_EQ(c.rule(), 6) << workers;
            expect_consistent_mesh();
            after[workers > 1] = TopologySnapshot();
        }
        EXPECT_TRUE(after[0] == after[1]);
    }

    // Meshes whose cosmetics remove doublets, collapse elements and merge
    // pairs (the holed plate in four domains: 40, 16 and 16 changes).
    ScratchDir dir;
    std::string plate = "4\n0\n";
    const char* quarters[4][4] = {{"0.35355339 -0.35355339", "1 -1", "1 1", "0.35355339 0.35355339"},
                                  {"0.35355339 0.35355339", "1 1", "-1 1", "-0.35355339 0.35355339"},
                                  {"-0.35355339 0.35355339", "-1 1", "-1 -1", "-0.35355339 -0.35355339"},
                                  {"-0.35355339 -0.35355339", "-1 -1", "1 -1", "0.35355339 -0.35355339"}};
    for (const auto& q : quarters) {
        plate += "4\n" + std::string(q[0]) + " 0.03 0\n";
        for (int k = 1; k < 4; ++k) plate += std::string(q[k]) + " 0.03 0\nlin\n";
        plate += "arc\n-0.5\n";
    }
    dir.write("plate.dat", plate);
    dir.write("plate.par", "Contour plate.dat\nNoDraw\nOutput plate.inp\n");
    copy_example_inputs(dir, "holed_plate_submesh");
    for (const char* example : {"plate", "holed_plate_submesh"}) {
        std::string written[2];
        for (int workers : {1, 8}) {
            reset_program_state();
            set_worker_count(workers);
            run_pipeline_in(dir.dir(), std::string(example) + ".par");
            written[workers > 1] = read_file(dir.path(example + std::string(".inp")));
        }
        EXPECT_FALSE(written[0].empty()) << example;
        EXPECT_EQ(written[0], written[1]) << example;
    }
    set_worker_count(1);
    set_rule_pass_min_records(DEFAULT_RULE_PASS_MIN_RECORDS);
}

TEST_F(Cosmetics, DoubletNodeIsRemovedAndTheSurvivorTakesTheFarCorner) {
    Doublet m;
    EXPECT_EQ(remove_doublet_nodes(), 1);
    EXPECT_TRUE(m.n->flags & NODE_DELETED);
    EXPECT_EQ(m.n->degree, 0);
    EXPECT_TRUE(m.e2->flags & ELEM_DELETED);
    EXPECT_EQ(corners(*m.e1), (std::vector<Node*>{m.a, m.b, m.c, m.d}));
    EXPECT_EQ(list_of(*m.d), std::vector<Element*>{m.e1});
    // The shared neighbours lose the edge to n.
    EXPECT_EQ(m.a->degree, 2);
    EXPECT_EQ(m.c->degree, 2);
    EXPECT_EQ(list_of(*m.a), std::vector<Element*>{m.e1});
    EXPECT_EQ(list_of(*m.c), std::vector<Element*>{m.e1});
    EXPECT_EQ(m.d->degree, 2);
    expect_consistent_mesh();
}

TEST_F(Cosmetics, ProtectedDoubletNodesStay) {
    // A contour node, a frontal-layer node as made, and the same with
    // FCosmetics (NODE_LAYER without NODE_NO_COSMETICS), which rule 1 removes.
    struct Case {
        uint32_t flags;
        int removed;
    } cases[] = {
        {NODE_OPEN | NODE_CONTOUR, 0},
        {NODE_NO_COSMETICS | NODE_LAYER, 0},
        {NODE_DELETED, 0},
        {NODE_LAYER, 1},
    };
    for (const Case& c : cases) {
        reset_program_state();
        Doublet m;
        m.n->flags = c.flags;
        TopologySnapshot before;
        EXPECT_EQ(remove_doublet_nodes(), c.removed) << std::hex << c.flags;
        if (c.removed == 0) {
            EXPECT_TRUE(TopologySnapshot() == before) << std::hex << c.flags;
        }
    }
}

TEST_F(Cosmetics, ContourNodeWithTwoElementsStaysThroughTheStage) {
    Doublet m;
    m.n->flags = NODE_OPEN | NODE_CONTOUR;
    set_degrees({m.n});  // three edges, as on a boundary
    TopologySnapshot before;
    run_cosmetics();
    EXPECT_TRUE(TopologySnapshot() == before);
}

TEST_F(Cosmetics, DiagonalPairCollapsesAlongC0C2First) {
    SquareInSquare m;
    EXPECT_EQ(collapse_diagonal_pairs(), 1);
    EXPECT_TRUE(m.e->flags & ELEM_DELETED);
    EXPECT_TRUE(m.c[2]->flags & NODE_DELETED);
    EXPECT_EQ(m.c[2]->degree, 0);
    EXPECT_FALSE(m.c[1]->flags & NODE_DELETED);
    EXPECT_FALSE(m.c[3]->flags & NODE_DELETED);
    // c2's other elements, in list order, take c0's place of e and the end.
    EXPECT_EQ(list_of(*m.c[0]), (std::vector<Element*>{m.s[1], m.s[0], m.s[3], m.s[2]}));
    EXPECT_EQ(m.c[0]->degree, 4);
    EXPECT_EQ(corners(*m.s[1]), (std::vector<Node*>{m.o[1], m.o[2], m.c[0], m.c[1]}));
    EXPECT_EQ(corners(*m.s[2]), (std::vector<Node*>{m.o[2], m.o[3], m.c[3], m.c[0]}));
    EXPECT_EQ(m.c[1]->degree, 2);
    EXPECT_EQ(m.c[3]->degree, 2);
    expect_consistent_mesh();
}

TEST_F(Cosmetics, DiagonalPairProtectionsFallBackToC1C3) {
    // Protected c0: c1-c3 collapses; FCosmetics (NODE_LAYER alone) lets c0-c2 go.
    struct Case {
        uint32_t flags;
        int deleted;
    } cases[] = {
        {NODE_NO_COSMETICS | NODE_LAYER, 3},
        {NODE_OPEN, 3},
        {NODE_LAYER, 2},
    };
    for (const Case& c : cases) {
        reset_program_state();
        SquareInSquare m;
        m.c[0]->flags = c.flags;
        EXPECT_EQ(collapse_diagonal_pairs(), 1) << std::hex << c.flags;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(bool(m.c[k]->flags & NODE_DELETED), k == c.deleted) << std::hex << c.flags;
    }
}

TEST_F(Cosmetics, StageStopsAfterAPassInWhichOnlyRuleOneActed) {
    // Pass 1 collapses c0-c2; pass 2 removes the doublets c1 and c3, which
    // leaves c0 with two edges, but rules 2 and 3 changed nothing, so the
    // stage ends with c0 in place.
    SquareInSquare m;
    run_cosmetics();
    expect_consistent_mesh();
    std::vector<Element*> live;
    for_each_live_element([&](Element& e) { live.push_back(&e); });
    EXPECT_EQ(live, (std::vector<Element*>{m.s[0], m.s[2]}));
    EXPECT_EQ(corners(*m.s[0]), (std::vector<Node*>{m.o[0], m.o[1], m.o[2], m.c[0]}));
    EXPECT_EQ(corners(*m.s[2]), (std::vector<Node*>{m.o[2], m.o[3], m.o[0], m.c[0]}));
    EXPECT_FALSE(m.c[0]->flags & NODE_DELETED);
    EXPECT_EQ(m.c[0]->degree, 2);
}

TEST_F(Cosmetics, AdjacentPairTakesR1SaOnATie) {
    EdgePair m;
    EXPECT_EQ(merge_adjacent_pairs(), 1);
    for (Element* e : {m.e, m.f}) EXPECT_TRUE(e->flags & ELEM_DELETED);
    for (Node* n : {m.p, m.q}) {
        EXPECT_TRUE(n->flags & NODE_DELETED);
        EXPECT_EQ(n->degree, 0);
    }
    EXPECT_EQ(corners(*m.gp), (std::vector<Node*>{m.sa, m.r1, m.r0, m.xp}));
    EXPECT_EQ(corners(*m.gq), (std::vector<Node*>{m.r1, m.sa, m.sb, m.xq}));
    EXPECT_EQ(list_of(*m.r1), (std::vector<Element*>{m.gq, m.gp}));
    EXPECT_EQ(list_of(*m.sa), (std::vector<Element*>{m.gp, m.gq}));
    EXPECT_EQ(m.r1->degree, 3);
    EXPECT_EQ(m.sa->degree, 2);
    EXPECT_EQ(m.r0->degree, 1);
    EXPECT_EQ(m.sb->degree, 2);
    expect_consistent_mesh();
}

TEST_F(Cosmetics, AdjacentPairTakesTheLighterDiagonal) {
    EdgePair m;
    m.r0->degree = 3;  // 2 after losing e: weight 7 against 18
    EXPECT_EQ(merge_adjacent_pairs(), 1);
    EXPECT_EQ(corners(*m.gp), (std::vector<Node*>{m.sa, m.sb, m.r0, m.xp}));
    EXPECT_EQ(corners(*m.gq), (std::vector<Node*>{m.r1, m.r0, m.sb, m.xq}));
    EXPECT_EQ(list_of(*m.sb), (std::vector<Element*>{m.gq, m.gp}));
    EXPECT_EQ(list_of(*m.r0), (std::vector<Element*>{m.gp, m.gq}));
    EXPECT_EQ(m.sb->degree, 3);
    EXPECT_EQ(m.r0->degree, 3);
    EXPECT_EQ(m.sa->degree, 1);
}

TEST_F(Cosmetics, AdjacentPairProtections) {
    // Layer nodes are never merged, even with FCosmetics; far corners that
    // share a boundary or a layer refuse the merge.
    enum Who { P, Q, R_PAIR, S_PAIR };
    struct Case {
        Who who;
        uint32_t flags;
    } cases[] = {
        {P, NODE_LAYER}, {Q, NODE_NO_COSMETICS}, {P, NODE_OPEN},
        {R_PAIR, NODE_LAYER}, {R_PAIR, NODE_OPEN}, {S_PAIR, NODE_LAYER}, {S_PAIR, NODE_OPEN},
    };
    for (const Case& c : cases) {
        reset_program_state();
        EdgePair m;
        Node* who[4][2] = {{m.p, m.p}, {m.q, m.q}, {m.r1, m.r0}, {m.sa, m.sb}};
        for (Node* n : who[c.who]) n->flags |= c.flags;
        TopologySnapshot before;
        EXPECT_EQ(merge_adjacent_pairs(), 0) << c.who << " " << std::hex << c.flags;
        EXPECT_TRUE(TopologySnapshot() == before) << c.who;
    }
}

TEST_F(Cosmetics, RegularMeshPassesUnchanged) {
    QuadGrid g(3, 3);
    TopologySnapshot before;
    run_cosmetics();
    EXPECT_TRUE(TopologySnapshot() == before);
    EXPECT_EQ(remove_doublet_nodes(), 0);
    EXPECT_EQ(collapse_diagonal_pairs(), 0);
    EXPECT_EQ(merge_adjacent_pairs(), 0);
}
