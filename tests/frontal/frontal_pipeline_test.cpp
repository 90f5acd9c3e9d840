// The frontal layer inside the whole pipeline: the example plate and a run
// over random stars with the layer nodes open to the clean-up.
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../test_support.h"
#include "front_fixture.h"
#include "mesh/consistency.h"
#include "store/elems.h"
#include "store/nodes.h"

namespace {

class FrontalPipeline : public KiromTest {};

// A star contour file: tips and inner corners alternating, straight sides.
std::string star_contour(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int tips = 4 + static_cast<int>(random() % 5);
    double size = 0.2 + 0.2 * unit(random);
    std::string text = "1\n0\n" + std::to_string(2 * tips) + "\n";
    char line[80];
    for (int i = 0; i < 2 * tips; ++i) {
        double radius = i % 2 == 0 ? 2.5 + 1.5 * unit(random) : 1.0 + unit(random);
        double theta = (i + 0.3 * (unit(random) - 0.5)) * PI / tips;
        std::snprintf(line, sizeof line, "%.6f %.6f %.4f 0\n", radius * std::cos(theta),
                      radius * std::sin(theta), size);
        text += line;
        if (i > 0) text += "lin\n";
    }
    return text + "lin\n";
}

// The corner numbers of the mesh file's elements that are not among its
// node numbers.
std::vector<int> unlisted_corners(const std::string& mesh) {
    std::istringstream in(mesh);
    std::string title;
    std::getline(in, title);
    int nodes = 0, elements = 0, zero;
    in >> nodes >> elements >> zero >> zero >> zero;
    std::set<int> listed;
    for (int i = 0; i < nodes; ++i) {
        int number;
        double x, y, z;
        in >> number >> x >> y >> z;
        listed.insert(number);
    }
    std::vector<int> unlisted;
    for (int i = 0; i < elements; ++i) {
        int number, material, corner;
        std::string kind;
        in >> number >> material >> kind;
        for (int c = 0; c < 4; ++c) {
            in >> corner;
            if (!listed.count(corner)) unlisted.push_back(corner);
        }
    }
    return unlisted;
}

TEST_F(FrontalPipeline, ExamplePlateGetsTwoLayersAndAValidMesh) {
    ScratchDir dir;
    copy_example_inputs(dir, "frontal_plate");
    std::string err = run_pipeline_in(dir.dir(), "frontal_plate.par");
    EXPECT_NE(err.find(".. Mesh valid for the finite element method.\n"), std::string::npos) << err;
    EXPECT_EQ(mesh_consistency_problems(), std::vector<std::string>{});
    MeshCounts c = mesh_counts();
    EXPECT_EQ(c.nodes - c.edges + c.elements, 1);
    int layer = 0, constrained = 0;
    for_each_live_node([&](Node& n) {
        layer += (n.flags & NODE_LAYER) != 0;
        constrained += (n.flags & NODE_CONSTRAINED) != 0;
    });
    EXPECT_GT(constrained, 0);
    EXPECT_GT(layer, constrained);
    EXPECT_EQ(unlisted_corners(read_file(dir.path("frontal_plate.inp"))), std::vector<int>{});
}

TEST_F(FrontalPipeline, RandomStarsWithLayerCleanUpWriteOnlyListedCorners) {
    for (unsigned seed = 1; seed <= 80; ++seed) {
        SCOPED_TRACE("star " + std::to_string(seed));
        reset_program_state();
        set_exit_handler([](int status) { throw ProgramExit{status}; });
        ScratchDir dir;
        dir.write("star.dat", star_contour(seed));
        dir.write("run.par", "Contour star.dat\nFrontal\nFCosmetics\nNoDraw\nOutput star.inp\n");
        try {
            run_pipeline_in(dir.dir(), "run.par");
        } catch (const ProgramExit&) {
            continue;  // already reported as a failure
        }
        EXPECT_EQ(unlisted_corners(read_file(dir.path("star.inp"))), std::vector<int>{});
        EXPECT_EQ(store_faults({}), "");
    }
}

// Small polycrystals (grains of a Voronoi diagram in the unit square)
// whose second layer would leave a front that crosses itself or runs
// clockwise: that layer is skipped in its domain like any other, and the run
// ends with a valid mesh of the whole square.
TEST_F(FrontalPipeline, LayersThatWouldFoldTheFrontAreSkipped) {
    const struct {
        const char* reason;
        const char* contour;
    } cases[] = {
        {"the front would turn inside out",
     "4\n0\n4\n0.0 0.1664 0.125 0\n0.0 0.0 0.125 0\nlin\n0.3578 0.0 0.125 0\nlin\n"
     "0.2567 0.3123 0.125 0\nlin\nlin\n5\n0.4848 0.617 0.125 0\n0.2567 0.3123 0.125 0\nlin\n"
     "0.3578 0.0 0.125 0\nlin\n1.0 0.0 0.125 0\nlin\n1.0 0.2004 0.125 0\nlin\nlin\n5\n"
     "0.3053 1.0 0.125 0\n0.0 1.0 0.125 0\nlin\n0.0 0.1664 0.125 0\nlin\n0.2567 0.3123 0.125 0\n"
     "lin\n0.4848 0.617 0.125 0\nlin\nlin\n4\n0.4848 0.617 0.125 0\n1.0 0.2004 0.125 0\nlin\n"
     "1.0 1.0 0.125 0\nlin\n0.3053 1.0 0.125 0\nlin\nlin\n"},
        {"the front would cross itself",
     "6\n0\n4\n0.3833 0.3986 0.1021 0\n0.2188 0.7623 0.1021 0\nlin\n0.0 0.5946 0.1021 0\nlin\n"
     "0.0 0.3721 0.1021 0\nlin\nlin\n6\n0.7817 1.0 0.1021 0\n0.3744 1.0 0.1021 0\nlin\n"
     "0.2188 0.7623 0.1021 0\nlin\n0.3833 0.3986 0.1021 0\nlin\n0.536 0.3529 0.1021 0\nlin\n"
     "0.6556 0.4097 0.1021 0\nlin\nlin\n5\n0.536 0.3529 0.1021 0\n0.3735 0.0 0.1021 0\nlin\n"
     "1.0 0.0 0.1021 0\nlin\n1.0 0.0949 0.1021 0\nlin\n0.6556 0.4097 0.1021 0\nlin\nlin\n4\n"
     "0.3744 1.0 0.1021 0\n0.0 1.0 0.1021 0\nlin\n0.0 0.5946 0.1021 0\nlin\n"
     "0.2188 0.7623 0.1021 0\nlin\nlin\n5\n0.536 0.3529 0.1021 0\n0.3833 0.3986 0.1021 0\nlin\n"
     "0.0 0.3721 0.1021 0\nlin\n0.0 0.0 0.1021 0\nlin\n0.3735 0.0 0.1021 0\nlin\nlin\n4\n"
     "0.6556 0.4097 0.1021 0\n1.0 0.0949 0.1021 0\nlin\n1.0 1.0 0.1021 0\nlin\n"
     "0.7817 1.0 0.1021 0\nlin\nlin\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        reset_program_state();
        set_exit_handler([](int status) { throw ProgramExit{status}; });
        ScratchDir dir;
        dir.write("grains.dat", c.contour);
        dir.write("run.par", "Contour grains.dat\nFrontal\nFrontal\nNoDraw\n");
        const std::string err = run_pipeline_in(dir.dir(), "run.par");
        EXPECT_NE(err.find(std::string(": ") + c.reason + "\n"), std::string::npos) << err;
        EXPECT_NE(err.find(".. Mesh valid for the finite element method.\n"), std::string::npos) << err;
        EXPECT_EQ(mesh_consistency_problems(), std::vector<std::string>{});
        // Corners turn left, each edge is used once each way but on the
        // square's boundary, and the elements cover the square.
        double area2 = 0, boundary = 0;
        std::map<std::pair<const Node*, const Node*>, int> edges;
        for_each_live_element([&](Element& e) {
            for (int k = 0; k < 4; ++k) {
                const Node& a = *e.nodes[(k + 3) % 4];
                const Node& p = *e.nodes[k];
                const Node& b = *e.nodes[(k + 1) % 4];
                EXPECT_GT((p.x - a.x) * (b.y - p.y) - (p.y - a.y) * (b.x - p.x), 0) << "element " << e.number;
                edges[{&p, &b}] += 1;
            }
            area2 += element_area2(e);
        });
        for (const auto& [edge, uses] : edges) {
            EXPECT_EQ(uses, 1);
            if (edges.count({edge.second, edge.first})) continue;
            const Node& p = *edge.first;
            const Node& q = *edge.second;
            const bool on_square = (p.x == q.x && (p.x == 0 || p.x == 1)) || (p.y == q.y && (p.y == 0 || p.y == 1));
            EXPECT_TRUE(on_square) << p.x << " " << p.y << " to " << q.x << " " << q.y;
            boundary += std::hypot(q.x - p.x, q.y - p.y);
        }
        EXPECT_NEAR(boundary, 4.0, 1e-12);
        EXPECT_NEAR(area2, 2.0, 1e-12);
    }
}

}  // namespace
