// The self-checks catch each kind of fault they name, and stay quiet on a
// sound mesh and loop.
#include "mesh/consistency.h"
#include "quad_grid.h"
#include "run/stage_check.h"
#include "store/blocks.h"
#include "store/contour.h"
#include "store/sides.h"
#include "test_support.h"

namespace {

class Consistency : public KiromTest {};

// One message holding the text is enough, whatever else the same fault brings up.
bool mentions(const std::vector<std::string>& problems, const std::string& what) {
    for (const std::string& p : problems)
        if (p.find(what) != std::string::npos) return true;
    return false;
}

// A closed loop of n nodes in a fresh domain.
std::vector<Node*> loop_of(int n) {
    // The domain is numbered 1 on each call, so a second loop in the same test carries that number
    // too. The modulus closes the ring: for n = 6, nodes[5]->next is nodes[0]. n must be at least
    // 1, since nodes[0] is read at the end.
    Domain* d = new_domains(1);
    d->number = 1;
    std::vector<Node*> nodes;
    for (int i = 0; i < n; ++i) nodes.push_back(grid_node(i, i * i));
    for (int i = 0; i < n; ++i) {
        nodes[i]->next = nodes[(i + 1) % n];
        nodes[(i + 1) % n]->prev = nodes[i];
    }
    d->first = nodes[0];
    return nodes;
}

}  // namespace

TEST_F(Consistency, SoundGridHasNoProblem) {
    QuadGrid g(3, 2);
    EXPECT_TRUE(mesh_consistency_problems().empty());
    EXPECT_TRUE(degree_problems(false).empty());
}

TEST_F(Consistency, EachStructuralFaultIsNamed) {
    struct Case {
        const char* what;
        void (*spoil)(QuadGrid&);
    };
    const Case cases[] = {
        {"deleted corner", [](QuadGrid& g) { g.at(1, 1)->flags |= NODE_DELETED; }},
        {"repeated corner", [](QuadGrid& g) { g.elements[0]->nodes[2] = g.elements[0]->nodes[0]; }},
        {"corner does not list", [](QuadGrid& g) { detach_element_at(*g.at(1, 1), 0); }},
        {"foreign or deleted element", [](QuadGrid& g) { g.elements[5]->flags |= ELEM_DELETED; }},
        {"edge used twice", [](QuadGrid& g) { grid_quad(g.at(0, 0), g.at(1, 0), g.at(1, 1), g.at(0, 1)); }},
    };
    for (const Case& c : cases) {
        // The mesh lives in program-wide pools, so without the reset the last case's spoilt grid
        // would still be there to be checked.
        reset_program_state();
        QuadGrid g(3, 2);
        c.spoil(g);
        EXPECT_TRUE(mentions(mesh_structure_problems(), c.what)) << c.what;
    }
}

TEST_F(Consistency, DegreeAgainstEdges) {
    QuadGrid g(3, 2);
    // One degree too many at an inner node, one too few at a node flagged as a vertex: passing
    // false reports both, passing true only the first.
    g.at(1, 1)->degree += 1;
    g.at(0, 0)->flags |= NODE_VERTEX;
    g.at(0, 0)->degree -= 1;
    std::vector<std::string> all = degree_problems(false);
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(degree_problems(true).size(), 1u) << "vertices left out";
}

TEST_F(Consistency, LoopsMustClose) {
    std::vector<Node*> nodes = loop_of(6);
    EXPECT_TRUE(loop_problems().empty());
    // nodes[2]->next still leads to nodes[3], so only the back link is wrong. It is put right
    // before next is cleared below, so that the second message can come only from the missing
    // link.
    nodes[3]->prev = nodes[1];
    EXPECT_TRUE(mentions(loop_problems(), "loop link broken in domain 1"));
    nodes[3]->prev = nodes[2];
    nodes[5]->next = nullptr;
    EXPECT_TRUE(mentions(loop_problems(), "loop link broken in domain 1"));
}

TEST_F(Consistency, SharedSideRowsOfEqualLength) {
    std::vector<Node*> a = loop_of(6);
    std::vector<Node*> b = loop_of(6);
    ContourSide* s = new_side();
    s->start = a[0];
    s->end = a[2];
    s->twin_start = b[3];
    s->twin_end = b[5];
    s->twin_domain = &domain_table[1];
    side_list().push_back(s);
    EXPECT_TRUE(side_count_problems().empty());
    // Along next, a[0] to a[2] and b[3] to b[5] are two steps each; b[3] to b[0] passes the wrap
    // and takes three.
    s->twin_end = b[0];
    EXPECT_TRUE(mentions(side_count_problems(), "different lengths"));
    s->end = nullptr;
    EXPECT_TRUE(mentions(side_count_problems(), "does not reach its end"));
}

TEST_F(Consistency, StageCheckEndsTheRunNamingTheStage) {
    QuadGrid g(2, 2);
    g.at(1, 1)->degree = 7;
    testing::internal::CaptureStderr();
    // With the checks on, check_stage ends the program, so it runs inside exit_status_of. With
    // them off, status is preset to 1 to meet the shared expectation, and the direct call must
    // return without printing.
    int status = STAGE_CHECKS ? exit_status_of([] { check_stage("smooth", CHECKS_AFTER_STITCHING); }) : 1;
    if (!STAGE_CHECKS) check_stage("smooth", CHECKS_AFTER_STITCHING);  // does nothing
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    if (STAGE_CHECKS)
        EXPECT_EQ(err.rfind("  internal error: after stage smooth: degree does not match the edges at node", 0), 0u) << err;
    else
        EXPECT_EQ(err, "");
}
