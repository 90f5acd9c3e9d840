/*
 * Runs the batch program in scratch directories and checks its exit status, its usage text and the
 * PostScript file that --postscript leaves behind. The shipped plate contour is meshed under two
 * parameter files, and their hardcopies are compared byte for byte.
 */
#include <cstdio>
#include <fstream>
#include <string>

#include "test_support.h"

namespace {

std::string example(const std::string& name) {
    return read_file(std::string(KIROM_SOURCE_DIR) + "/examples/" + name);
}

TEST(BatchPostscript, HelpDescribesTheUsage) {
    ScratchDir dir;
    BatchRun run = run_batch(dir.dir(), {"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Usage: kirom-batch [PARAMETER_FILE]"), std::string::npos);
    EXPECT_NE(run.out.find("--postscript PARAMETER_FILE"), std::string::npos);
    EXPECT_EQ(run.err, "");

    BatchRun bad = run_batch(dir.dir(), {"--postscript"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("Usage:"), std::string::npos);
}

TEST(BatchPostscript, WritesOneHardcopyOfTheWholeGeometryAlsoWithoutDrawing) {
    ScratchDir dir;
    dir.write("plate.dat", example("plate.dat"));
    dir.write("a.par", "Contour plate.dat\n");
    dir.write("b.par", "Contour plate.dat\nNoDraw\nPortrait plate\n");
    BatchRun a = run_batch(dir.dir(), {"--postscript", "a.par"});
    ASSERT_EQ(a.status, 0) << a.err;
    std::string drawn = read_file(dir.path("output_1.ps"));
    ASSERT_FALSE(drawn.empty());
    EXPECT_FALSE(std::ifstream(dir.path("output_2.ps")).good());
    EXPECT_NE(drawn.find(" l\n"), std::string::npos);
    // The expected ending is 14 characters long, newline included: the final stroke and the page
    // output, so a plot cut short fails here.
    EXPECT_EQ(drawn.substr(drawn.size() - 14), "s showpage Gr\n");

    BatchRun b = run_batch(dir.dir(), {"--postscript", "b.par"});
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(read_file(dir.path("plate_1.ps")), drawn);

    // The scratch directory is shared by the runs, so the earlier hardcopy has to go before its
    // absence can show that a run without --postscript writes none.
    std::remove(dir.path("plate_1.ps").c_str());
    BatchRun plain = run_batch(dir.dir(), {"b.par"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_FALSE(std::ifstream(dir.path("plate_1.ps")).good());
}

}  // namespace
