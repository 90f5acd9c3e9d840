/*
 * Runs the whole program on small contour files and checks the finished mesh. Each case writes a
 * contour and a parameter file into a scratch directory, runs the pipeline there, and then reads
 * the mesh from the program's global state, which is why the state is reset before each run.
 */
#include <string>
#include <vector>

#include "mesh/consistency.h"
#include "test_support.h"

namespace {

using PipelineMesh = KiromTest;

// contour is the full text of the domain file, written out unchanged.
struct ContourCase {
    std::string name;
    std::string contour;
};

const std::vector<ContourCase>& contours() {
    static const std::vector<ContourCase> table = {
        {"square", "1\n0\n4\n0 0 0.5 0\n2 0 0.5 0\nlin\n2 2 0.5 0\nlin\n0 2 0.5 0\nlin\nlin\n"},
        {"graded L-shape",
         "1\n0\n6\n0 0 0.2 1\n2 0 0.2 0\nlin\n2 1 0.2 0\nlin\n1 1 0.1 0\nlin\n"
         "1 2 0.2 0\nlin\n0 2 0.2 2\nlin\nlin\n"},
        {"quarter annulus",
         "1\n0\n4\n1 0 0.25 0\n2 0 0.25 0\nlin\n0 2 0.25 0\narc\n2\n0 1 0.25 0\nlin\narc\n-1\n"},
        {"notched plate",
         "1\n0\n5\n0 0 0.5 0\n4 0 0.5 0\nlin\n4 4 0.5 0\nlin\n2 1.5 0.3 0\nlin\n"
         "0 4 0.5 0\nlin\nlin\n"},
        {"two squares",
         "2\n0\n4\n0 0 0.5 0\n1 0 0.5 0\nlin\n1 1 0.5 0\nlin\n0 1 0.5 0\nlin\nlin\n"
         "4\n1 0 0.5 0\n2 0 0.25 0\nlin\n2 1 0.25 0\nlin\n1 1 0.5 0\nlin\nlin\n"},
    };
    return table;
}

// The whole pipeline over a table of domains, with and without the symmetry
// shortcut: the finished mesh is consistent and satisfies Euler's relation.
TEST_F(PipelineMesh, EveryDomainEndsInAValidMesh) {
    for (const char* extra : {"", "NoSimmetry\n"}) {
        for (const ContourCase& c : contours()) {
            SCOPED_TRACE(c.name + " " + extra);
            reset_program_state();
            // Nothing here catches the exception, so a program exit fails the test and ends it at
            // that case.
            set_exit_handler([](int status) { throw ProgramExit{status}; });
            ScratchDir dir;
            dir.write("domain.dat", c.contour);
            dir.write("run.par", std::string("Contour domain.dat\nNoDraw\n") + extra);
            run_pipeline_in(dir.dir(), "run.par");
            std::vector<std::string> problems = mesh_consistency_problems();
            // The message is only built when the check fails, so front() is not called on an empty
            // list.
            EXPECT_TRUE(problems.empty()) << problems.front();
            MeshCounts counts = mesh_counts();
            EXPECT_GT(counts.elements, 0);
            // Two elements side by side have 6 nodes, 7 edges and 2 elements: 6 - 7 + 2 = 1. The
            // two squares must share the nodes along x = 1, as two separate meshes would give 2.
            EXPECT_EQ(counts.nodes - counts.edges + counts.elements, 1);
        }
    }
}

}  // namespace
