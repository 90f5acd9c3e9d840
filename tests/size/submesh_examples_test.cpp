// The submesh examples meshed end to end, by the batch program and in
// process with the mesh invariants checked.
#include <string>
#include <vector>

#include "mesh/consistency.h"
#include "test_support.h"

namespace {

// The number of holes enters the Euler check, and the name is the stem of the example's input and
// output files.
struct Example {
    const char* name;
    int holes;
};

const Example examples[] = {{"holed_plate_submesh", 1}, {"nodes_on_submesh", 0}};

class SubmeshExample : public KiromTest, public testing::WithParamInterface<Example> {
protected:
    ScratchDir dir;

    void copy_example() { copy_example_inputs(dir, GetParam().name); }
};

}  // namespace

TEST_P(SubmeshExample, BatchProgramWritesAValidMesh) {
    copy_example();
    BatchRun run = run_batch(dir.dir(), {std::string(GetParam().name) + ".par"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find(".. Mesh valid for the finite element method.\n"), std::string::npos)
        << run.err;
    // Exit status 0 and the valid-mesh line are not enough: a mention of the submesh on the error
    // stream also fails the test.
    EXPECT_EQ(run.err.find("submesh"), std::string::npos) << run.err;
    // rfind with position 0 can match only at the very start, so the output has to begin with "#
    // ".
    EXPECT_EQ(read_file(dir.path(std::string(GetParam().name) + ".inp")).rfind("# ", 0), 0u);
}

TEST_P(SubmeshExample, MeshIsConformingAndSatisfiesEuler) {
    copy_example();
    // Runs in this process, so the mesh stays in memory for the consistency check and the counts
    // below.
    std::string err = run_pipeline_in(dir.dir(), std::string(GetParam().name) + ".par");
    EXPECT_NE(err.find(".. Mesh valid for the finite element method.\n"), std::string::npos) << err;
    EXPECT_EQ(mesh_consistency_problems(), std::vector<std::string>{});
    MeshCounts c = mesh_counts();
    EXPECT_GT(c.elements, 200);
    // Nodes - edges + elements is 1 for a connected plane mesh without holes, and each hole takes
    // one off: 0 for the plate with one hole.
    EXPECT_EQ(c.nodes - c.edges + c.elements, 1 - GetParam().holes);
}

INSTANTIATE_TEST_SUITE_P(Examples, SubmeshExample, testing::ValuesIn(examples),
                         [](const testing::TestParamInfo<Example>& info) {
                             return std::string(info.param.name);
                         });
