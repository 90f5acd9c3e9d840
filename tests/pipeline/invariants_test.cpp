// The whole pipeline over a table of small domains, checked for what holds
// for any correct mesh.
#include <cmath>

#include "mesh/consistency.h"
#include "store/blocks.h"
#include "store/contour.h"
#include "store/live_counts.h"
#include "test_support.h"

namespace {

struct Domain2D {
    const char* name;
    const char* contour;
    int holes;  // holes of the joined mesh, for Euler's relation
};

// Only two_squares has more than one domain, and so a side from (1,0) to (1,1) that two domains
// have in common. The circle is made of two arcs and no straight side.
const Domain2D domains[] = {
    {"square", "1\n0\n4\n0 0 0.2 1\n1 0 0.2 0\nlin\n1 1 0.2 0\nlin\n0 1 0.2 0\nlin\nlin\n", 0},
    {"graded_rectangle", "1\n0\n4\n0 0 0.05 0\n4 0 0.4 0\nlin\n4 1 0.4 0\nlin\n0 1 0.05 0\nlin\nlin\n", 0},
    {"arc_plate", "1\n0\n4\n0 0 0.25 1\n4 0 0.25 2\nlin\n4 2 0.25 2\nlin\n0 2 0.25 3\narc\n2.5\nlin\n", 0},
    {"circle", "1\n0\n2\n-1 0 0.2 0\n1 0 0.2 0\narc\n1\narc\n1\n", 0},
    {"lshape", "1\n0\n6\n0 0 0.2 0\n2 0 0.2 0\nlin\n2 1 0.2 0\nlin\n1 1 0.1 0\nlin\n1 2 0.2 0\nlin\n0 2 0.2 0\nlin\nlin\n", 0},
    {"notch",
     "1\n0\n8\n0 0 0.3 0\n3 0 0.3 0\nlin\n3 2 0.3 0\nlin\n2 2 0.3 0\nlin\n2 1 0.15 0\nlin\n1 1 0.15 0\nlin\n"
     "1 2 0.3 0\nlin\n0 2 0.3 0\nlin\nlin\n",
     0},
    {"two_squares",
     "2\n0\n4\n0 0 0.25 1\n1 0 0.25 1\nlin\n1 1 0.25 0\nlin\n0 1 0.25 0\nlin\nlin\n"
     "4\n1 0 0.25 1\n2 0 0.125 0\nlin\n2 1 0.125 0\nlin\n1 1 0.25 0\nlin\nlin\n",
     0},
    {"star",
     "1\n0\n10\n1 0 0.2 0\n0.4 0.3 0.15 0\nlin\n0.31 0.95 0.2 0\nlin\n-0.15 0.48 0.15 0\nlin\n-0.81 0.59 0.2 0\nlin\n"
     "-0.5 0 0.15 0\nlin\n-0.81 -0.59 0.2 0\nlin\n-0.15 -0.48 0.15 0\nlin\n0.31 -0.95 0.2 0\nlin\n0.4 -0.3 0.15 0\nlin\nlin\n",
     0},
};

class PipelineInvariants : public KiromTest, public testing::WithParamInterface<Domain2D> {};

}  // namespace

// The run happens in this process and leaves its mesh in the global store, which the checks after
// it read; the mesh must stay untouched between them.
TEST_P(PipelineInvariants, MeshIsConformingCounterClockwiseAndSatisfiesEuler) {
    const Domain2D& d = GetParam();
    ScratchDir dir;
    dir.write("c.dat", d.contour);
    dir.write("run.par", "Contour c.dat\nNoDraw\nStatistics\n");
    std::string err = run_pipeline_in(dir.dir(), "run.par");
    EXPECT_NE(err.find(".. Mesh valid for the finite element method.\n"), std::string::npos) << err;
    EXPECT_EQ(mesh_consistency_problems(), std::vector<std::string>{});
    MeshCounts c = mesh_counts();
    EXPECT_GT(c.elements, 0);
    // The counters kept in the store must agree with what mesh_counts reports.
    EXPECT_EQ(c.elements, live_element_count);
    EXPECT_EQ(c.nodes, live_node_count);
    // Euler's relation without the outer face: a single quadrilateral gives 4 - 4 + 1 = 1, and
    // each hole lowers the sum by one.
    EXPECT_EQ(c.nodes - c.edges + c.elements, 1 - d.holes);
    // A side with a twin_domain lies inside the joined mesh, so only the others add their count of
    // edges; two_squares would come out too high if both copies of its common side were added.
    long boundary = 0;
    for (ContourSide* s : side_list())
        if (!s->twin_domain) boundary += s->count;
    EXPECT_EQ(c.boundary_edges, boundary);
}

INSTANTIATE_TEST_SUITE_P(Domains, PipelineInvariants, testing::ValuesIn(domains),
                         [](const testing::TestParamInfo<Domain2D>& i) { return std::string(i.param.name); });
