// kirom-batch's size options: --size-scale on the command line, and
// --export-size giving the exports every node's size.
#include "test_support.h"

TEST(BatchSizes, SizeScaleTakesPositiveNumbersOnly) {
    ScratchDir dir;
    copy_example_inputs(dir, "plate");
    for (const char* bad : {"0", "-1", "x", "inf", "nan", "1e999"})
        EXPECT_EQ(run_batch(dir.dir(), {"--size-scale", bad, "plate.par"}).status, 2) << bad;
    EXPECT_EQ(run_batch(dir.dir(), {"--size-scale"}).status, 2);
    BatchRun one = run_batch(dir.dir(), {"--size-scale", "1", "plate.par"});
    std::string plain = read_file(dir.path("plate.inp"));
    ASSERT_EQ(one.status, 0);
    EXPECT_EQ(one.err, run_batch(dir.dir(), {"plate.par"}).err);
    EXPECT_EQ(plain, read_file(dir.path("plate.inp")));
    ASSERT_EQ(run_batch(dir.dir(), {"--size-scale", "0.5", "plate.par"}).status, 0);
    auto elements = [](const std::string& mesh) { return std::stol(mesh.substr(mesh.find('\n') + 11, 9)); };
    EXPECT_NEAR(static_cast<double>(elements(read_file(dir.path("plate.inp")))) / (4.0 * elements(plain)), 1, 0.1);
}

TEST(BatchSizes, ExportSizeAddsTheSizesToMshAndVtu) {
    ScratchDir dir;
    copy_example_inputs(dir, "plate");
    ASSERT_EQ(run_batch(dir.dir(), {"--export", "a.msh", "--export", "a.vtu", "plate.par"}).status, 0);
    std::string msh = read_file(dir.path("a.msh")), vtu = read_file(dir.path("a.vtu"));
    ASSERT_EQ(run_batch(dir.dir(), {"--export-size", "--export", "a.msh", "--export", "a.vtu", "plate.par"}).status, 0);
    std::string sized_msh = read_file(dir.path("a.msh")), sized_vtu = read_file(dir.path("a.vtu"));
    EXPECT_EQ(sized_msh.rfind(msh, 0), 0u) << "the sizes come after the mesh";
    EXPECT_NE(sized_msh.find("$NodeData\n1\n\"size\"\n"), std::string::npos);
    EXPECT_NE(sized_vtu.find("<PointData>\n<DataArray type=\"Float64\" Name=\"size\""), std::string::npos);
    EXPECT_EQ(msh.find("NodeData"), std::string::npos);
    EXPECT_EQ(vtu.find("PointData"), std::string::npos);
}
