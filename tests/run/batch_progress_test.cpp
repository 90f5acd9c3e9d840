// kirom-batch's progress line and summary: redrawn in place on a terminal
// (a pseudo-terminal made by script), plain lines with --progress, nothing
// with -q, and today's text without a terminal and without the options.
#include <regex>

#include "test_support.h"

namespace {

// A unit square at size 0.001: 10^6 elements, so that one thread takes well
// over the half second before the first progress line. Under the checks
// after every stage (the sanitizer build) 62,500 elements take as long.
#ifdef KIROM_CHECKS
#define SIZE "0.004"
#define COUNTS "63001 nodes, 62500 elements"
#else
#define SIZE "0.001"
#define COUNTS "1002001 nodes, 1000000 elements"
#endif
const char* const SQUARE = "1\n0\n4\n0 0 " SIZE " 1\n1 0 " SIZE " 1\nlin\n1 1 " SIZE " 1\nlin\n0 1 " SIZE
                           " 1\nlin\nlin\n";

void write_inputs(const ScratchDir& dir) {
    dir.write("c.cnt", SQUARE);
    dir.write("run.par", "Contour c.cnt\nOutput o.inp\n");
}

const std::regex SUMMARY(COUNTS R"(, worst distortion [0-9.e+-]+ -> o\.inp, o\.msh \([0-9.]+ s\)\r?\n$)");

bool have_script() { return std::system("command -v script >/dev/null 2>&1") == 0; }

}  // namespace

TEST(BatchProgress, OnATerminalTheLineIsRedrawnInPlaceThenSummarized) {
    if (!have_script()) GTEST_SKIP() << "skipped: missing script (bsdutils)";
    ScratchDir dir;
    write_inputs(dir);
    std::string command = "cd '" + dir.dir() + "' && script -qec \"'" KIROM_BATCH_PATH
                          "' -j 1 --export o.msh run.par\" /dev/null </dev/null >tty.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string tty = read_file(dir.path("tty.txt"));
    EXPECT_NE(tty.find("K I R O M"), std::string::npos);
    EXPECT_TRUE(std::regex_search(tty, std::regex("\r\033\\[K(meshing|joining sides|cleaning up|numbering|smoothing|"
                                                   "checking|writing): [01]/1 domains, [0-9]+ elements")))
        << tty;
    EXPECT_NE(tty.find(".. Mesh valid for the finite element method."), std::string::npos);
    EXPECT_TRUE(std::regex_search(tty, std::regex("\r\033\\[K" COUNTS))) << "the line is cleared first";
    EXPECT_TRUE(std::regex_search(tty, SUMMARY)) << tty.substr(tty.size() > 300 ? tty.size() - 300 : 0);
}

TEST(BatchProgress, ProgressOptionWithoutATerminalWritesPlainLines) {
    ScratchDir dir;
    write_inputs(dir);
    BatchRun plain = run_batch(dir.dir(), {"-j", "1", "--export", "o.msh", "run.par"});
    BatchRun shown = run_batch(dir.dir(), {"-j", "1", "--progress", "--export", "o.msh", "run.par"});
    ASSERT_EQ(plain.status, 0);
    ASSERT_EQ(shown.status, 0);
    EXPECT_EQ(plain.err.find('\r'), std::string::npos);
    EXPECT_EQ(shown.err.find('\r'), std::string::npos);
    EXPECT_TRUE(std::regex_search(shown.err, std::regex("\n[a-z ]+: [01]/1 domains, [0-9]+ elements\n"))) << shown.err;
    EXPECT_TRUE(std::regex_search(shown.err, SUMMARY)) << shown.err;
    // The rest is the plain run's text, in its order.
    std::string rest = std::regex_replace(shown.err, std::regex("[a-z ]+: [01]/1 domains, [0-9]+ elements\n"), "");
    rest = std::regex_replace(rest, SUMMARY, "");
    EXPECT_EQ(rest, plain.err);
}

TEST(BatchProgress, QuietLeavesOutBannerProgressAndSummary) {
    ScratchDir dir;
    write_inputs(dir);
    BatchRun plain = run_batch(dir.dir(), {"-j", "1", "run.par"});
    BatchRun quiet = run_batch(dir.dir(), {"-j", "1", "--progress", "-q", "run.par"});
    ASSERT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err.find("K I R O M"), std::string::npos);
    EXPECT_EQ(quiet.err.find("domains,"), std::string::npos);
    EXPECT_EQ(quiet.err.find(" nodes, "), std::string::npos);
    std::size_t after_banner = plain.err.find("portability.\n\n\n");
    ASSERT_NE(after_banner, std::string::npos);
    EXPECT_EQ(quiet.err, plain.err.substr(after_banner + std::string("portability.\n\n\n").size()));
    EXPECT_EQ(read_file(dir.path("o.inp")).size() > 0, true);
}
