#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "plot/plot_clip.h"
#include "plot/plot_path.h"
#include "plot/plot_transform.h"
#include "plot/plotlib.h"
#include "test_support.h"

namespace {

// Lines of the prolog and the page-frame and pen lines that follow it.
constexpr std::size_t PROLOG_LINES = 141;
constexpr std::size_t HEADER_LINES = PROLOG_LINES + 5;

std::vector<std::string> lines_of(const std::string& path) {
    std::istringstream in(read_file(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines a plot wrote after its header.
std::vector<std::string> body_of(const std::string& path) {
    std::vector<std::string> lines = lines_of(path);
    if (lines.size() < HEADER_LINES) return {};
    return {lines.begin() + HEADER_LINES, lines.end()};
}

// 64-bit FNV-1a, to pin the prolog text without repeating it here.
uint64_t fnv1a(const std::string& text) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

class PlotLibraryTest : public KiromTest {
protected:
    ScratchDir dir;

    // Opens a portrait plot whose transformation 1 maps world 0..8 onto
    // page 0..8 cm, so that page units are easy to predict.
    std::string open_unit_plot(const std::string& name) {
        std::string path = dir.path(name);
        plot_open(4, 1, path.c_str());
        plot_viewport(1, 0, 8, 0, 8);
        plot_window(1, 0, 8, 0, 8);
        return path;
    }
};

using Lines = std::vector<std::string>;

TEST_F(PlotLibraryTest, HeaderIsTheFixedPrologThenOrientationAndPen) {
    std::string path = dir.path("p.ps");
    plot_open(4, 1, path.c_str());
    plot_close();
    Lines lines = lines_of(path);
    ASSERT_EQ(lines.size(), HEADER_LINES + 1);
    std::string prolog;
    for (std::size_t i = 0; i < PROLOG_LINES; ++i) prolog += lines[i] + "\n";
    EXPECT_EQ(prolog.size(), 3497u);
    EXPECT_EQ(fnv1a(prolog), 0x94262e2de58606cbULL);
    EXPECT_EQ(lines[74], "/LM 0 def /BM 0 def n} def");  // handed over with two leading spaces
    EXPECT_EQ(lines[114], " {Gs 1 w markersize 4 div makecirclefill ");
    EXPECT_EQ(Lines(lines.begin() + PROLOG_LINES, lines.end()),
              (Lines{"portrait", "1 lc", "1 setlinejoin", "2 setmiterlimit", "n", "s showpage Gr"}));

    std::string land = dir.path("l.ps");
    plot_open(-4, 1, land.c_str());
    plot_close();
    EXPECT_EQ(lines_of(land)[PROLOG_LINES], "landscape");
}

// The file was begun, so the stop removes it.
TEST_F(PlotLibraryTest, UnknownDriverStopsWithMinusOneAndLeavesNoFile) {
    std::string path = dir.path("x.ps");
    testing::internal::CaptureStdout();
    int status = exit_status_of([&] { plot_open(3, 1, path.c_str()); });
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, -1);
    EXPECT_EQ(out, "vexil: ERROR: UNKNOWN driver selected, number 3 \nvexil: STOPPING\n");
    EXPECT_EQ(files_in(dir.dir()), std::vector<std::string>{});
}

// A hardcopy is written whole under a temporary name and takes its name when
// closed; on a full device the close ends the run.
TEST_F(PlotLibraryTest, PlotTakesItsNameWhenClosedAndAFailedWriteEndsTheRun) {
    std::string path = dir.path("x.ps");
    plot_open(4, 1, path.c_str());
    plot_move(1, 1);
    plot_draw(2, 2);
    EXPECT_FALSE(std::ifstream(path).good());
    plot_close();
    EXPECT_EQ(lines_of(path).back(), "s showpage Gr");
    plot_open(4, 1, "/dev/full");
    plot_draw(3, 3);
    testing::internal::CaptureStderr();
    EXPECT_EQ(exit_status_of([] { plot_close(); }), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "  cannot write \"/dev/full\": No space left on device\n");
}

TEST_F(PlotLibraryTest, FileThatCannotBeOpenedIsReportedAndNothingIsWritten) {
    std::string path = dir.path("missing/x.ps");
    testing::internal::CaptureStdout();
    EXPECT_EQ(plot_open(4, 1, path.c_str()), 1);
    plot_move(1, 1);
    plot_draw(2, 2);
    plot_line_cap("ROUN");
    EXPECT_EQ(plot_close(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "vexil: ERROR: could not open output file " + path + " for writing\n");
}

TEST_F(PlotLibraryTest, WidthLineWaitsForTheFirstCapThenAlwaysFollows) {
    std::string first = open_unit_plot("1.ps");
    plot_line_width(0.025f);
    plot_move(1, 1);
    plot_draw(2, 1);
    plot_line_width(0.025f);
    plot_line_cap("SQRE");
    plot_close();
    // 1 cm = 118 units, 2 cm = 236; 0.025 cm = 3 units; SQRE is cap 0.
    EXPECT_EQ(body_of(first),
              (Lines{"118 118 m", "236 118 l", "s", "236 118 m", "3 w 0 lc", "s showpage Gr"}));

    std::string second = open_unit_plot("2.ps");
    plot_line_width(0.025f);
    plot_line_cap("ROUN");
    plot_close();
    EXPECT_EQ(body_of(second), (Lines{"s", "236 118 m", "3 w 0 lc", "s", "236 118 m", "3 w 1 lc",
                                      "s showpage Gr"}));
}

TEST_F(PlotLibraryTest, ResetForgetsTheChosenCap) {
    plot_line_cap("SQRE");
    reset_plot_library();
    std::string path = open_unit_plot("r.ps");
    plot_line_width(0.025f);
    plot_close();
    EXPECT_EQ(body_of(path), (Lines{"s showpage Gr"}));
}

TEST_F(PlotLibraryTest, IdenticalLinesAreWrittenOnce) {
    std::string path = open_unit_plot("d.ps");
    plot_move(1, 1);
    plot_move(1, 1);
    plot_move(1, 1);
    plot_draw(1, 1);
    plot_draw(1, 1);
    plot_close();
    EXPECT_EQ(body_of(path), (Lines{"118 118 m", "118 118 l", "s showpage Gr"}));
}

TEST_F(PlotLibraryTest, ColourIndexWrapsAndStyleCodesNameDashPatterns) {
    std::string path = open_unit_plot("c.ps");
    plot_colour(17);
    plot_colour(2);
    plot_colour(13);
    plot_line_style('c');
    plot_line_style('o');
    plot_line_style(96);
    plot_close();
    EXPECT_EQ(body_of(path), (Lines{"s", "0 0 m", "0.0000 0.0000 0.0000 hsb",
                                    "s", "0 0 m", "1.0000 1.0000 1.0000 hsb",
                                    "s", "0 0 m", "0.9160 1.0000 1.0000 hsb",
                                    "s", "0 0 m", "L3", "s", "0 0 m", "L7", "s", "0 0 m", "L0",
                                    "s showpage Gr"}));
}

struct ClipCase {
    const char* what;
    float x0, y0, x1, y1;
    Lines expected;  // lines written by plot_draw after the move
};

// Box 0..8 cm; 2 cm = 236 units, 4 cm = 472, 6 cm = 709, 8 cm = 945.
const ClipCase CLIP_CASES[] = {
    {"inside", 2, 2, 6, 6, {"709 709 l"}},
    {"wholly outside", -4, 10, -4, 20, {}},
    {"outside, passing the corner region", -4, 10, 10, 30, {}},
    {"crossing", -4, 10, 12, -6, {"0 709 m", "709 0 l"}},
    {"vertical crossing, clipped only by y", 4, -4, 4, 12, {"472 0 m", "472 945 l"}},
    {"vertical outside the x range", 10, -4, 10, 12, {}},
    {"vertical along the right bound", 8, -4, 8, 12, {"945 0 m", "945 945 l"}},
    {"leaving", 4, 4, 4, 12, {"472 945 l"}},
    {"entering", 4, 12, 4, 4, {"472 945 m", "472 472 l"}},
    {"horizontal leaving left", 2, 6, -3, 6, {"0 709 l"}},
};

TEST_F(PlotLibraryTest, DrawWritesOnlyThePartInsideTheViewport) {
    for (const ClipCase& c : CLIP_CASES) {
        SCOPED_TRACE(c.what);
        reset_plot_library();
        std::string path = open_unit_plot("clip.ps");
        plot_move(c.x0, c.y0);
        plot_draw(c.x1, c.y1);
        plot_close();
        Lines body = body_of(path);
        ASSERT_GE(body.size(), 2u);
        EXPECT_EQ(Lines(body.begin() + 1, body.end() - 1), c.expected);
    }
}

TEST(PlotClip, ExitThatRoundingPutsOutsideUsesTheSmallestParameter) {
    // Every crossing point of this segment lands a unit in the last place
    // below the bottom bound; the exit is the crossing with y = 2.
    ClipBox box{2, 19, 2, 27};
    PagePoint from{15.0769863f, 8.86457539f}, to{2.94758654f, -1.03198147f};
    PagePoint exit = clip_exit(box, from, to);
    EXPECT_FLOAT_EQ(exit.y, 2.0f);
    EXPECT_LT(exit.y, 2.0f);
    EXPECT_EQ(exit.x, 6.66363716f);
}

TEST(PlotClip, CrossingWhosePointsRoundJustOutsideIsKept) {
    // Entry and exit of this segment both come out a few units in the last
    // place outside the box; the segment still crosses it.
    ClipBox box{2, 19, 2, 27};
    PagePoint from{98.5634766f, 17.0936584f}, to{-195.969467f, -36.9456787f};
    PagePoint entry, exit;
    ASSERT_TRUE(clip_through(box, from, to, entry, exit));
    EXPECT_FALSE(inside(box, entry));
    EXPECT_FALSE(inside(box, exit));
    EXPECT_NEAR(entry.x, 19.0f, 1e-4f);
    EXPECT_NEAR(entry.y, 2.4957771f, 1e-4f);
    EXPECT_NEAR(exit.x, 16.297852f, 1e-4f);
    EXPECT_NEAR(exit.y, 2.0f, 1e-4f);

    EXPECT_FALSE(clip_through(box, PagePoint{15, 40}, PagePoint{30, 20}, entry, exit));
}

TEST(PlotUnits, RoundByAddingOneHalfAndStayInTheIntRange) {
    EXPECT_EQ(page_units(0.025f), 3);
    EXPECT_EQ(page_units(2.54f), 300);
    EXPECT_EQ(page_units(-1.0f), -117);  // -118.11 + 0.5, truncated toward zero
    // A view without extent maps points to infinity or NaN.
    EXPECT_EQ(page_units(std::numeric_limits<float>::infinity()), INT_MAX);
    EXPECT_EQ(page_units(-std::numeric_limits<float>::infinity()), INT_MIN);
    EXPECT_EQ(page_units(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST_F(PlotLibraryTest, NegativeTransformationFitsTheViewportToTheWindow) {
    std::string path = dir.path("fit.ps");
    plot_open(4, 1, path.c_str());
    // A window ten times wider than high keeps the 17 cm width and gets a
    // 1.7 cm height centred on 14.5 cm.
    plot_viewport(-1, 2, 19, 2, 27);
    plot_window(-1, 0, 100, 0, 10);
    plot_move(0, 0);
    plot_move(100, 10);
    // A tall window keeps the 25 cm height: 2.5 cm wide about 10.5 cm.
    plot_viewport(-2, 2, 19, 2, 27);
    plot_window(-2, 0, 10, 0, 100);
    plot_move(0, 0);
    plot_move(10, 100);
    // A positive number keeps the viewport as given.
    plot_viewport(3, 2, 19, 2, 27);
    plot_window(3, 0, 100, 0, 10);
    plot_move(100, 10);
    plot_close();
    EXPECT_EQ(body_of(path), (Lines{"236 1612 m", "2244 1813 m", "1093 236 m", "1388 3189 m",
                                    "2244 3189 m", "s showpage Gr"}));
}

TEST_F(PlotLibraryTest, FitKeepsTheViewportWidthUnlessTheFittedWidthIsNoLarger) {
    // A window whose width is not a number gives no fitted width that is at
    // most the viewport's: the viewport keeps its width and loses its height.
    plot_viewport(-1, 2, 19, 2, 27);
    plot_window(-1, 0, std::numeric_limits<float>::quiet_NaN(), 0, 10);
    ClipBox box = current_viewport();
    EXPECT_EQ(box.x0, 2.0f);
    EXPECT_EQ(box.x1, 19.0f);
    EXPECT_TRUE(std::isnan(box.y0));
    EXPECT_TRUE(std::isnan(box.y1));
}

TEST_F(PlotLibraryTest, TransformationNumbersOutsideTheRangeAreIgnored) {
    std::string path = open_unit_plot("t.ps");
    plot_viewport(65, 0, 1, 0, 1);
    plot_window(-65, 0, 1, 0, 1);
    plot_select(100);
    plot_move(2, 2);
    plot_viewport(-64, 0, 16, 0, 16);
    plot_window(-64, 0, 8, 0, 8);
    plot_move(2, 2);
    plot_select(1);
    plot_move(2, 2);
    plot_close();
    EXPECT_EQ(body_of(path), (Lines{"236 236 m", "472 472 m", "236 236 m", "s showpage Gr"}));
}

TEST_F(PlotLibraryTest, PathIsRestartedAfter499Points) {
    std::string path = open_unit_plot("long.ps");
    plot_move(1, 1);
    for (int i = 0; i < 600; ++i) plot_draw(i % 2 ? 1.0f : 2.0f, 1);
    plot_move(3, 3);
    plot_close();
    Lines body = body_of(path);
    // The move and 498 draws make 499 points; the next draw is written, then
    // the path is stroked and continued from the same point.
    ASSERT_GT(body.size(), 503u);
    EXPECT_EQ(body[499], "236 118 l");
    EXPECT_EQ(body[500], "s");
    EXPECT_EQ(body[501], "236 118 m");
    EXPECT_EQ(body[502], "118 118 l");
    std::size_t points = 0;
    for (const std::string& line : body) {
        if (line == "s" || line == "s showpage Gr") {
            EXPECT_LE(points, 500u);
            points = 0;
        } else {
            ++points;
        }
    }
}

}  // namespace
