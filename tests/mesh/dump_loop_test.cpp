#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "loop_fixture.h"
#include "mesh/dump_loop.h"
#include "mesh/mesh_std.h"
#include "store/nodes.h"
#include "test_support.h"

namespace {

using DumpLoop = KiromTest;

// Standard input read from a file for the lifetime of the object.
class StdinFrom {
public:
    StdinFrom(const ScratchDir& dir, const std::string& text) {
        // The duplicate keeps the original input reachable while descriptor 0 points at the file.
        // Closing fd is harmless, as descriptor 0 holds the file open, and clearerr drops an
        // end-of-file mark that would make later reads fail.
        saved_ = dup(0);
        int fd = open(dir.write("stdin.txt", text).c_str(), O_RDONLY);
        dup2(fd, 0);
        close(fd);
        clearerr(stdin);
    }
    ~StdinFrom() {
        // The original must be back on descriptor 0 before saved_, the handle kept on it, is
        // closed.
        dup2(saved_, 0);
        close(saved_);
        clearerr(stdin);
    }

private:
    int saved_;
};

TEST_F(DumpLoop, PrintsEveryNodeAndFlagsBrokenLinks) {
    std::vector<Node*> loop = make_loop({{0, 0}, {1.5, 0}, {10, 2.25}, {-1, 3}});
    testing::internal::CaptureStderr();
    dump_loop(*loop[0]);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "(0.000,0.000)(1.500,0.000)(10.000,2.250)(-1.000,3.000)");

    // Only prev links are spoilt, so the walk along next still prints all four nodes. Each warning
    // follows the node whose prev is wrong and shows where that prev leads; the one for the first
    // node comes last, when the walk returns to it.
    loop[2]->prev = loop[0];
    loop[0]->prev = loop[1];
    testing::internal::CaptureStderr();
    dump_loop(*loop[0]);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "(0.000,0.000)(1.500,0.000)(10.000,2.250)"
              "[!! Warning !! broken link !!(0.000,0.000)](-1.000,3.000)"
              "[!! Warning !! broken link !!(1.500,0.000)]");
}

TEST_F(DumpLoop, StopsAfter4001NodesBeyondTheFirst) {
    const std::string crash = "Crash !!!!!!!!!!!!";
    for (int n : {4001, 4002, 4003}) {
        reset_program_state();
        std::vector<LoopPoint> pts;
        for (int i = 0; i < n; ++i) pts.push_back({static_cast<double>(i), 0});
        std::vector<Node*> loop = make_loop(pts);
        testing::internal::CaptureStderr();
        dump_loop(*loop[0]);
        std::string text = testing::internal::GetCapturedStderr();
        // With 4001 nodes the last is number 4000 and the loop ends normally. With 4002 or 4003
        // the dump stops after node 4001, even where that node is the last. The 16 is the length
        // of "(4000.000,0.000)".
        if (n == 4001) {
            EXPECT_EQ(text.find(crash), std::string::npos);
            EXPECT_EQ(text.substr(text.size() - 16), "(4000.000,0.000)");
        } else {
            EXPECT_EQ(text.substr(text.size() - 16 - crash.size()), "(4001.000,0.000)" + crash);
        }
    }
}

TEST_F(DumpLoop, NoSplitLinePrintsTheLoopReadsAKeyAndEndsWithMessage7) {
    // A sliver so thin that every chord leaves a partial angle that
    // angle_at cannot tell from a chord along a side: not even the loosest
    // search finds a line.
    std::vector<Node*> loop =
        make_loop({{0, 0}, {3.3, 0, true}, {6.6, 0, true}, {10, 0}, {10, 1e-6}, {5, 5e-7, true}});
    ScratchDir dir;
    StdinFrom input(dir, "xy");
    LoopTask task = loop_task(loop[0]);
    testing::internal::CaptureStderr();
    EXPECT_EQ(exit_status_of([&] { convex_entry(task); }), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "(0.000,0.000)(3.300,0.000)(6.600,0.000)(10.000,0.000)(10.000,0.000)(5.000,0.000)"
              "\n\n Error:     7 Message: There is no split line (at least with the minimum "
              "quality required).\n");
    EXPECT_EQ(std::getchar(), 'y');  // exactly one character was read
}

TEST_F(DumpLoop, NoSplitLineInALoopBeyondTheDumpLimitStillEndsWithMessage7) {
    // 4004 nodes: a sliver of unit steps along y = 0 and back along
    // y = 10^-7 with the nodes half a step apart, so that every chord
    // leaves a partial angle below 10^-6 rad.
    std::vector<LoopPoint> pts;
    for (int i = 0; i <= 2001; ++i) pts.push_back({static_cast<double>(i), 0, i > 0 && i < 2001});
    for (int i = 2001; i >= 0; --i) pts.push_back({i - 0.5, 1e-7, i > 0 && i < 2001});
    std::vector<Node*> loop = make_loop(pts);
    ScratchDir dir;
    StdinFrom input(dir, "xy");
    LoopTask task = loop_task(loop[0]);
    testing::internal::CaptureStderr();
    EXPECT_EQ(exit_status_of([&] { convex_entry(task); }), 1);
    std::string text = testing::internal::GetCapturedStderr();
    EXPECT_NE(text.find("Crash !!!!!!!!!!!!\n\n Error:     7 Message: There is no split line"),
              std::string::npos)
        << text.substr(text.size() - 200);
    EXPECT_EQ(std::getchar(), 'y');
}

}  // namespace
