// Dump files after stitching name only nodes of the mesh, at their places.
#include <cstdio>
#include <sstream>

#include "store/nodes.h"
#include "test_support.h"

using DumpAfterStitch = KiromTest;

TEST_F(DumpAfterStitch, EnclosedVertexOfThreeDomainsLeadsToNoVanishedNode) {
    ScratchDir dir;
    // Two squares below a five-sided domain; (1, 1) ends up enclosed.
    dir.write("c.dat",
              "3\n0\n"
              "4\n0 0 0.5 1\n1 0 0.5 1\nlin\n1 1 0.5 1\nlin\n0 1 0.5 1\nlin\nlin\n"
              "4\n1 0 0.5 1\n2 0 0.5 1\nlin\n2 1 0.5 1\nlin\n1 1 0.5 1\nlin\nlin\n"
              "5\n0 1 0.5 1\n1 1 0.5 1\nlin\n2 1 0.5 1\nlin\n2 2 0.5 1\nlin\n0 2 0.5 1\nlin\nlin\n");
    // Each vertex carries code 1, so the dump to read is contour_1.dat.
    dir.write("run.par", "Contour c.dat\nNoDraw\nNoSmooth\n");
    run_pipeline_in(dir.dir(), "run.par");
    std::istringstream dump(read_file(dir.path("contour_1.dat")));
    std::string line;
    int lines = 0;
    while (std::getline(dump, line)) {
        lines += 1;
        int number;
        double x, y;
        ASSERT_EQ(std::sscanf(line.c_str(), "%d %lf %lf", &number, &x, &y), 3) << line;
        bool found = false;
        // The lookup goes by number over live nodes only, so a row naming a removed node finds no
        // match and fails below, while a stale number now held by another node fails on the
        // coordinates.
        for_each_live_node([&](Node& n) {
            if (n.number == number) {
                found = true;
                EXPECT_NEAR(n.x, x, 1e-6) << line;
                EXPECT_NEAR(n.y, y, 1e-6) << line;
            }
        });
        EXPECT_TRUE(found) << "no live node numbered as in: " << line;
    }
    // An empty dump would skip the loop, and the test would pass without checking a row.
    EXPECT_GT(lines, 0);
}
