// Console text of kirom-batch, byte for byte.
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "test_support.h"

namespace {

// Part of the expected standard error in the tests that compare it whole, so one changed letter or
// blank line, here or in the program, makes them fail.
const std::string banner =
    "\n\n K I R O M       Vers. 2.0\n\n"
    "Build-in capabilities:\n"
    "- - - - - - - - - - -\n"
    "Optional simmetry detection.\n"
    "Non-linear areas.\n"
    "Two smoothing options.\n"
    "Optional frontal renumeration.\n"
    "Enhanced structural index.\n"
    "Improved angle calculations.\n"
    "Limited frontal advance capabilities.\n"
    "Optionally restricted cosmetics and smoothing processes.\n"
    "One pass domain partition.\n"
    "Improved six node domain treatment.\n"
    "Improved Xwindow drawing.\n"
    "Improved algorithm speed.\n"
    "Postponed visibility analysis.\n"
    "Multi language support.\n"
    "Postscript hardcopy of current window.\n"
    "Better platform portability.\n\n\n";

// The catalogue line, then the line that says where.
std::string error_line(int code, const std::string& text, const std::string& where) {
    char head[64];
    // The code is padded to five places: 8 gives "Error:     8" and 10 gives "Error:    10". Tests
    // that search for a code must count the same blanks.
    std::snprintf(head, sizeof head, "\n\n Error: %5d Message: ", code);
    return head + text + "\n" + where + "\n";
}

}  // namespace

// Help counts as a successful run, and its text goes to standard error with the banner, leaving
// standard output empty.
TEST(BatchConsole, HelpPrintsBannerAndEndsWithZero) {
    ScratchDir dir;
    BatchRun r = run_batch(dir.dir(), {"help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, banner + "Help currently not avaliable.\n");
    EXPECT_EQ(r.out, "");
}

TEST(BatchConsole, NoArgumentPromptsAndReadsTheNameFromStandardInput) {
    ScratchDir dir;
    dir.write("empty.par", "# nothing\n");
    BatchRun r = run_batch(dir.dir(), {}, "  empty.par\n");
    EXPECT_EQ(r.status, 3) << "no element";
    EXPECT_EQ(r.err, "\n\n     Input file: " + banner + "  no Contour line in \"empty.par\"\n" +
                         ".. Mesh valid for the finite element method.\n  no element was made\n");
}

TEST(BatchConsole, MissingParameterFileIsErrorEight) {
    ScratchDir dir;
    BatchRun r = run_batch(dir.dir(), {"absent.par"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, banner + error_line(8, "File not found.", "  cannot open \"absent.par\": No such file or directory"));
}

TEST(BatchConsole, MissingContourFileInEachLanguage) {
    struct Case {
        const char* keyword;
        const char* text;
    };
    const Case cases[] = {
        {"English", "File not found."},
        {"Spanish", "Fichero no disponible."},
        {"Catalan", "Fitxer no disponible."},
        {"French", "Fichier pas trouve."},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        dir.write("run.par", std::string("Catalan\n") + c.keyword + "\nContour absent.dat\n");
        BatchRun r = run_batch(dir.dir(), {"run.par"});
        EXPECT_EQ(r.status, 1) << c.keyword;
        EXPECT_EQ(r.err, banner + error_line(8, c.text, "  cannot open \"absent.dat\": No such file or directory")) << c.keyword;
    }
}

TEST(BatchConsole, UnknownLinesAreReportedAndReadingGoesOn) {
    ScratchDir dir;
    std::string long_line = "Statistics" + std::string(69, 'x') + std::string(21, 'y');
    ASSERT_EQ(long_line.size(), 100u);
    dir.write("run.par", "# a comment\n\nnoSmooth\nName 0 inlet\n" + long_line + "\nFrench\nContour absent.dat\n");
    BatchRun r = run_batch(dir.dir(), {"run.par"});
    EXPECT_EQ(r.status, 1);
    // Each rejected piece is followed by the line it came from.
    EXPECT_EQ(r.err, banner + "Error into the parameters file:\n \n\n  in \"run.par\", line 2\n" +
                         "Error into the parameters file:\n noSmooth\n\n  in \"run.par\", line 3\n" +
                         "Error into the parameters file:\n Name 0 inlet\n\n  in \"run.par\", line 4\n" +
                         "Error into the parameters file:\n " + std::string(21, 'y') + "\n\n  in \"run.par\", line 5\n" +
                         error_line(8, "Fichier pas trouve.", "  cannot open \"absent.dat\": No such file or directory"));
}

TEST(BatchConsole, ContourFileErrors) {
    struct Case {
        std::string contour;
        int code;
        const char* text;
        int line;          // the line named after the message
        const char* what;  // after the line
    };
    const char* const corrupted = "The input data file is corrupted.";
    const char* const kind = "expected \"lin\" or \"arc\"";
    const Case cases[] = {
        {"1\n0\n3\n0 0 1 0\n1 0 1 0\n", 9, corrupted, 6, kind},
        {"1\n0\n3\n0 0 1 0\n1 0 1 0\nlin\n0 1 1 0\narc\n", 9, corrupted, 9, "expected the radius"},
        {"1\n0\n3\n0 0 1 0\n1 0 1 0\ncurve\n0 1 1 0\nlin\n", 10, "Unknown contour type.", 6, kind},
        {"1\n0\n0\n", 9, corrupted, 3, "expected a number of vertices from 1 to 4294967295"},
        {"1\n", 9, corrupted, 2, "expected a line after the number of domains"},
        {"", 9, corrupted, 1, "expected a number of domains from 1 to 4294967295"},
        {"0\n0\n", 9, corrupted, 1, "expected a number of domains from 1 to 4294967295"},
        {"\x89PNG\r\n\x1a\n", 9, corrupted, 1, "expected a number of domains from 1 to 4294967295"},
        {"1\n0\n3\n0 0 -1 0\n", 9, corrupted, 4, "size -1 is not a positive number"},
        {"1\n0\n3\n0 0 1 0\n1 0 1 0\narc\n0.3\n", 9, corrupted, 7,
         "radius 0.3 is shorter than half the chord (0.5)"},
        // A vertex line of 100 characters is read in two pieces; the second,
        // taken as the side kind, is still line 5.
        {"1\n0\n3\n0 0 1 0\n1 0 1 0" + std::string(91, ' ') + "x\nlin\n", 10, "Unknown contour type.", 5, kind},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        dir.write("c.dat", c.contour);
        dir.write("run.par", "Contour c.dat\n");
        BatchRun r = run_batch(dir.dir(), {"run.par"});
        EXPECT_EQ(r.status, 1) << c.contour;
        EXPECT_EQ(r.err, banner + error_line(c.code, c.text,
                                             "  in \"c.dat\", line " + std::to_string(c.line) + ": " + c.what))
            << c.contour;
    }
}

TEST(BatchConsole, ParameterFileWithoutContourRunsWithZeroDomainsAndSaysSo) {
    ScratchDir dir;
    dir.write("run.par", "Output\n");
    BatchRun r = run_batch(dir.dir(), {"run.par"});
    EXPECT_EQ(r.status, 3) << "no element";
    EXPECT_EQ(r.err, banner + "  no Contour line in \"run.par\"\n.. Mesh valid for the finite element method.\n" +
                         "  no element was made\n");
    EXPECT_EQ(r.out, "# Resultats del nou Kirom.\n"
                     "        0        0        0        0        0\n");
}

TEST(BatchConsole, ElementEstimateOrSizeSpreadBeyondTheLimitStopsBeforeMeshing) {
    // A 10^5 square at size 1: at least (10^5)^2 / 8 elements by its area.
    // A unit square at size 0.1: 16 by its boundary, (4 · (10 − 1.5)) / 2 − 1.
    const std::string big = "1\n0\n4\n0 0 1 0\n100000 0 1 0\nlin\n100000 100000 1 0\nlin\n0 100000 1 0\nlin\nlin\n";
    const std::string unit = "1\n0\n4\n0 0 0.1 0\n1 0 0.1 0\nlin\n1 1 0.1 0\nlin\n0 1 0.1 0\nlin\nlin\n";
    auto stop = [](const std::string& where) {
        return error_line(3, "There is not enough room for more nodes.", where);
    };
    auto square = [](const std::string& small, const std::string& rest) {
        return "1\n0\n4\n0 0 " + small + " 0\n1 0 " + rest + " 0\nlin\n1 1 " + rest +
               " 0\nlin\n0 1 " + rest + " 0\nlin\nlin\n";
    };
    struct Case {
        std::string contour;
        std::vector<std::string> options;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {big, {}, 1,
         banner + stop("  estimated at least 1250000000 elements, more than the limit of 50000000 "
                       "(kirom-batch --max-elements N)")},
        {unit, {"--max-elements", "15"}, 1,
         banner + stop("  estimated at least 16 elements, more than the limit of 15 (kirom-batch --max-elements N)")},
        {unit, {"--max-elements", "16"}, 0, banner + ".. Mesh valid for the finite element method.\n"},
        // One vertex more than the limit times below the others; with sizes
        // above the square's extent the small size is compared with the
        // extent, and the square meshes.
        {square("1e-300", "0.25"), {}, 1,
         banner + stop("  size 1e-300 in domain 1 is more than 50000000 times below 0.25, the domain's "
                       "largest size or extent (kirom-batch --max-elements N)")},
        {square("1e-9", "0.25"), {}, 1,
         banner + stop("  size 1e-09 in domain 1 is more than 50000000 times below 0.25, the domain's "
                       "largest size or extent (kirom-batch --max-elements N)")},
        {square("0.001", "0.25"), {"--max-elements", "200"}, 1,
         banner + stop("  size 0.001 in domain 1 is more than 200 times below 0.25, the domain's largest "
                       "size or extent (kirom-batch --max-elements N)")},
        {square("0.01", "1e6"), {}, 0, banner + ".. Mesh valid for the finite element method.\n"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        dir.write("c.dat", c.contour);
        dir.write("run.par", "Contour c.dat\nNoDraw\nOutput m.msh\n");
        std::vector<std::string> args = c.options;
        args.push_back("run.par");
        BatchRun r = run_batch(dir.dir(), args);
        EXPECT_EQ(r.status, c.status) << c.options.size();
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(BatchConsole, ElementEstimateNeverExceedsTheElementsMade) {
    // Each input meshed once, then again with its element count as the
    // limit: the estimate, a lower bound, must let it through.
    auto polygon = [](int n, double size) {
        std::string text = "1\n0\n" + std::to_string(n) + "\n";
        char line[128];
        for (int i = 0; i < n; ++i) {
            const double a = 2 * M_PI * i / n;
            std::snprintf(line, sizeof line, "%.17g %.17g %.17g 0\n%s", std::cos(a), std::sin(a),
                          size, i > 0 ? "lin\n" : "");
            text += line;
        }
        return text + "lin\n";
    };
    const std::string contours[] = {
        "1\n0\n4\n0 0 0.1 0\n1 0 0.1 0\nlin\n1 1 0.1 0\nlin\n0 1 0.1 0\nlin\nlin\n",
        "1\n0\n4\n0 0 0.05 0\n4 0 0.4 0\nlin\n4 1 0.4 0\nlin\n0 1 0.05 0\nlin\nlin\n",
        "1\n0\n4\n0 0 0.1 0\n10 0 0.1 0\nlin\n10 0.1 0.1 0\nlin\n0 0.1 0.1 0\nlin\nlin\n",
        "1\n0\n4\n0 0 5 0\n1 0 5 0\nlin\n1 1 5 0\nlin\n0 1 5 0\nlin\nlin\n",
        "1\n0\n2\n-1 0 0.1 0\n1 0 0.1 0\narc\n1\narc\n1\n",
        "1\n0\n4\n0 0 0.25 0\n4 0 0.25 0\nlin\n4 2 0.25 0\nlin\n0 2 0.25 0\narc\n2.5\nlin\n",
        "1\n0\n6\n0 0 0.2 0\n2 0 0.2 0\nlin\n2 1 0.2 0\nlin\n1 1 0.02 0\nlin\n1 2 0.2 0\nlin\n"
        "0 2 0.2 0\nlin\nlin\n",
        "2\n0\n4\n0 0 0.25 0\n1 0 0.25 0\nlin\n1 1 0.25 0\nlin\n0 1 0.25 0\nlin\nlin\n"
        "4\n1 0 0.25 0\n2 0 0.125 0\nlin\n2 1 0.125 0\nlin\n1 1 0.25 0\nlin\nlin\n",
        // Vertices as close as the size: every size the largest.
        polygon(400, 2 * std::sin(M_PI / 400)),
        polygon(2000, 0.5),
    };
    for (const std::string& contour : contours) {
        SCOPED_TRACE(contour.substr(0, 80));
        ScratchDir dir;
        dir.write("c.dat", contour);
        dir.write("run.par", "Contour c.dat\nNoDraw\nOutput m.msh\n");
        BatchRun first = run_batch(dir.dir(), {"run.par"});
        ASSERT_EQ(first.status, 0) << first.err;
        long nodes = 0, elements = 0;
        std::istringstream mesh(read_file(dir.path("m.msh")));
        std::string comment;
        std::getline(mesh, comment);
        mesh >> nodes >> elements;
        ASSERT_GT(elements, 0);
        BatchRun again = run_batch(dir.dir(), {"--max-elements", std::to_string(elements), "run.par"});
        EXPECT_EQ(again.status, 0) << again.err;
    }
}

TEST(BatchConsole, BoundaryLeavingTheSubmeshStopsBeforeMeshing) {
    // A disc of two arcs over a submesh that covers it only along a strip
    // through both vertices, and over a regular 16-gon drawn inside it,
    // which the arcs leave between the 16-gon's corners.
    const std::string disc = "1\n0\n2\n-1 0 0.2 0\n1 0 0.2 0\narc\n1\narc\n1\n";
    const std::string strip =
        "4\n2\n1 -1.5 -0.001 0.01\n2 1.5 -0.001 0.01\n3 1.5 0.001 0.01\n4 -1.5 0.001 0.01\n"
        "1 1 2 3\n2 1 3 4\n";
    std::string polygon = "17\n16\n1 0 0 0.2\n";
    for (int i = 0; i < 16; ++i)
        polygon += std::to_string(i + 2) + " " + std::to_string(std::cos(M_PI * i / 8)) + " " +
                   std::to_string(std::sin(M_PI * i / 8)) + " 0.2\n";
    for (int i = 0; i < 16; ++i)
        polygon += std::to_string(i + 1) + " 1 " + std::to_string(i + 2) + " " +
                   std::to_string((i + 1) % 16 + 2) + "\n";
    for (const std::string& sub : {strip, polygon}) {
        ScratchDir dir;
        dir.write("c.dat", disc);
        dir.write("s.sub", sub);
        dir.write("run.par", "Contour c.dat\nSubmesh s.sub\nNoDraw\nOutput m.msh\n");
        BatchRun r = run_batch(dir.dir(), {"run.par"});
        EXPECT_EQ(r.status, 1);
        const std::string head = banner + "\n\n Error:    19 Message: Submesh Gap!.\n"
                                          "  the boundary of domain 1 leaves the submesh at (";
        EXPECT_EQ(r.err.substr(0, head.size()), head) << r.err;
    }
}

TEST(BatchConsole, WrongElementLimitIsAWrongCommandLine) {
    ScratchDir dir;
    dir.write("run.par", "Output\n");
    // In turn: zero, a negative number, a number with a letter after it, a file name where the
    // number belongs, a good number with no file, and an unknown option. Each list needs at least
    // two entries, because the failure message reads args[1].
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--max-elements", "0", "run.par"},
             {"--max-elements", "-5", "run.par"},
             {"--max-elements", "12x", "run.par"},
             {"--max-elements", "run.par"},
             {"--max-elements", "10"},
             {"--bogus", "run.par"}}) {
        BatchRun r = run_batch(dir.dir(), args);
        EXPECT_EQ(r.status, 2) << args[0] << " " << args[1];
        EXPECT_NE(r.err.find("Usage: kirom-batch"), std::string::npos);
    }
    // With no domain the run makes no element: status 3, not a command line fault.
    BatchRun r = run_batch(dir.dir(), {"--postscript", "--max-elements", "10", "run.par"});
    EXPECT_EQ(r.status, 3) << r.err;
}

TEST(BatchConsole, ThreadCountOption) {
    ScratchDir dir;
    dir.write("empty.par", "# nothing\n");
    // Each wrong command line names the argument at fault before the usage.
    const struct {
        std::vector<std::string> args;
        const char* named;
    } wrong[] = {
        {{"-j", "0", "empty.par"}, "kirom-batch: -j needs a positive number, not \"0\""},
        {{"-j", "abc", "empty.par"}, "kirom-batch: -j needs a positive number, not \"abc\""},
        {{"-j2x", "empty.par"}, "kirom-batch: -j needs a positive number, not \"2x\""},
        {{"-j", "-3", "empty.par"}, "kirom-batch: -j needs a positive number, not \"-3\""},
        {{"-j", "2000", "empty.par"}, "kirom-batch: -j takes at most 1024 threads, not \"2000\""},
        {{"-j", "99999999999999999999", "empty.par"},
         "kirom-batch: -j takes at most 1024 threads, not \"99999999999999999999\""},
        {{"-j"}, "kirom-batch: -j needs a number of threads"},
        {{"--exprot", "e.vtu", "empty.par"}, "kirom-batch: unknown option \"--exprot\""},
        {{"--max-elements", "many", "empty.par"}, "kirom-batch: --max-elements needs a positive number, not \"many\""},
        {{"empty.par", "--max-elements"}, "kirom-batch: --max-elements needs a number of elements"},
        {{"-j", "2", "empty.par", "other.par"}, "kirom-batch: one PARAMETER_FILE only, not also \"other.par\""},
    };
    for (const auto& w : wrong) {
        BatchRun r = run_batch(dir.dir(), w.args);
        EXPECT_EQ(r.status, 2) << w.named;
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), w.named);
        EXPECT_EQ(r.err.find("Usage: kirom-batch"), std::string(w.named).size() + 1) << r.err;
    }
    // Accepted: the run finishes, with status 3 because it makes no element.
    EXPECT_EQ(run_batch(dir.dir(), {"-j3", "empty.par"}).status, 3);
    EXPECT_EQ(run_batch(dir.dir(), {"-j", "3", "--postscript", "empty.par"}).status, 3);
}

// Square domains given by their lower left corners, side 1, the sizes
// falling with x; neighbours share their sides.
std::string square_domains(const std::vector<std::pair<int, int>>& corners, double size) {
    std::string out = std::to_string(corners.size()) + "\n0\n";
    for (auto [x, y] : corners) {
        // The corners run counter-clockwise from the lower left: (x, y), (x+1, y), (x+1, y+1), (x,
        // y+1).
        const int xs[4] = {x, x + 1, x + 1, x}, ys[4] = {y, y, y + 1, y + 1};
        out += "4\n";
        for (int k = 0; k < 4; ++k) {
            // The size depends on x alone, so two squares that share a side write the same size at
            // its ends. With size 0.02 it is 0.02 at x = 0, 0.01 at x = 1 and 0.005 at x = 3.
            out += std::to_string(xs[k]) + " " + std::to_string(ys[k]) + " " +
                   std::to_string(size / (1 + xs[k])) + " 0\n";
            // A side's kind follows the vertex that ends it, so the first vertex has none. The
            // "lin" after the loop belongs to the side back to the first vertex, which makes four
            // kinds for four vertices.
            if (k > 0) out += "lin\n";
        }
        out += "lin\n";
    }
    return out;
}

// A unit square at (x, 0) wanting size 1e-6 at one corner and 0.1 at the
// others: no split line, so error 7 with the loop's dump (a crossing loop is
// refused before meshing, a clockwise one meshed reversed).
std::string failing_square(int x) {
    const std::string a = std::to_string(x), b = std::to_string(x + 1);
    return "4\n" + a + " 0 1e-6 0\n" + b + " 0 0.1 0\nlin\n" + b + " 1 0.1 0\nlin\n" + a +
           " 1 0.1 0\nlin\nlin\n";
}

// A row of count unit squares along the x axis with one size everywhere,
// the one at `failing` a failing square instead (none for failing = count).
std::string row_with_failing(int count, int failing, double size) {
    std::string out = std::to_string(count) + "\n0\n";
    const std::string h = std::to_string(size);
    for (int x = 0; x < count; ++x) {
        if (x == failing) {
            out += failing_square(x);
            continue;
        }
        const int xs[4] = {x, x + 1, x + 1, x}, ys[4] = {0, 0, 1, 1};
        out += "4\n";
        for (int k = 0; k < 4; ++k) {
            out.append(std::to_string(xs[k])).append(" ").append(std::to_string(ys[k]));
            out.append(" ").append(h).append(" 0\n").append(k > 0 ? "lin\n" : "");
        }
        out += "lin\n";
    }
    return out;
}

// The same console and files for every thread count, with NoDraw or
// without (drawing reaches no window either way): one domain large enough
// for the split search on workers (loops of 256 nodes and more), for forks
// (400) and for smoothing on workers (20000 nodes and more); domains meshed
// apart and committed in order, alone or many to a worker's batch; and
// domains after which, or from which on, the run stops with a loop dump and
// error 7 exactly as on one thread, also where the domain that stops it is
// the first, inside or the last of a batch.
TEST(BatchConsole, SameBytesForEveryThreadCount) {
    const std::string squares = square_domains({{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}}, 0.02);
    std::string before_failing = square_domains({{0, 0}, {0, 1}}, 0.1);
    before_failing.replace(0, 1, "3");
    const struct {
        const char* contour;
        std::string text;
        int status;
    } cases[] = {
        {"graded", "1\n0\n4\n0 0 0.014 1\n4 0 0.0045 2\nlin\n4 1 0.0045 0\nlin\n0 1 0.014 0\nlin\nlin\n", 0},
        {"squares", squares, 0},
        {"failing third", before_failing + failing_square(3), 1},
        {"failing first", "2\n0\n" + failing_square(3) + square_domains({{0, 0}}, 0.1).substr(4), 1},
        {"small squares", row_with_failing(120, 120, 0.1), 0},
        {"failing among small squares", row_with_failing(120, 60, 0.1), 1},
        {"failing first of larger squares", row_with_failing(12, 7, 0.04), 1},
        {"failing last of larger squares", row_with_failing(12, 11, 0.04), 1},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        dir.write("g.dat", c.text);
        dir.write("g.par", "Contour g.dat\nNoDraw\nStatistics\nOutput g.msh\n");
        BatchRun one = run_batch(dir.dir(), {"-j", "1", "g.par"});
        ASSERT_EQ(one.status, c.status) << c.contour << one.err;
        const std::string mesh = c.status == 0 ? read_file(dir.dir() + "/g.msh") : "";
        if (c.status == 0) {
            ASSERT_GT(mesh.size(), 10000u * 30) << c.contour;
        } else {
            ASSERT_NE(one.err.find("Error:     7"), std::string::npos) << c.contour;
        }
        for (const char* draw : {"NoDraw\n", ""}) {
            dir.write("g.par", std::string("Contour g.dat\n") + draw + "Statistics\nOutput g.msh\n");
            for (const char* threads : {"1", "2", "4", "8"}) {
                const std::string run = std::string(c.contour) + " " + draw + threads + " threads";
                BatchRun many = run_batch(dir.dir(), {"-j", threads, "g.par"});
                EXPECT_EQ(many.status, c.status) << run;
                EXPECT_EQ(many.err, one.err) << run;
                EXPECT_EQ(many.out, one.out) << run;
                if (c.status == 0) {
                    EXPECT_TRUE(read_file(dir.dir() + "/g.msh") == mesh) << run;
                }
            }
        }
    }
}
