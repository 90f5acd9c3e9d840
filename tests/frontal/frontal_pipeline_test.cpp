// The frontal layer inside the whole pipeline: the example plate and a run
// over random stars with the layer nodes open to the clean-up.
#include <cmath>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../test_support.h"
#include "front_fixture.h"
#include "mesh/consistency.h"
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

}  // namespace
