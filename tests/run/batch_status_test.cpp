// What kirom-batch tells a script about a newcomer's mistakes: the exit
// status, and the line added after the catalogue message that says where.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "test_support.h"

namespace {

std::string example(const std::string& name) {
    return read_file(std::string(KIROM_SOURCE_DIR) + "/examples/" + name);
}

// An arrowhead of four sides, each one element long: the single element is
// folded at the reflex vertex, which no repair may move.
const char* const DART = "1\n0\n4\n0 0 5 0\n2 1 5 0\nlin\n0 2 5 0\nlin\n0.5 1 5 0\nlin\nlin\n";

bool exists(const std::string& path) { return std::ifstream(path).good(); }

// The line after the catalogue message, empty when there is no message.
std::string added_line(const std::string& err) {
    std::size_t message = err.find("\n\n Error: ");
    if (message == std::string::npos) return "";
    std::size_t start = err.find('\n', message + 2) + 1;
    return err.substr(start, err.find('\n', start) - start);
}

struct Mistake {
    const char* what;
    std::string parameters;  // written to run.par; none when empty
    std::vector<std::string> args;
    int status;
    std::string added;       // the line after the catalogue message
    const char* written;     // a file the run must leave, or null
    const char* not_written; // a file the run must not leave, or null
};

TEST(BatchStatus, MistakesEndWithTheirStatusAndSayWhere) {
    const Mistake mistakes[] = {
        {"as asked", "Contour plate.dat\nOutput plate.inp\n", {"run.par"}, 0, "", "plate.inp", nullptr},
        {"misspelt Output", "Contour plate.dat\nOuptut plate.inp\n", {"run.par"}, 3, "", nullptr,
         "plate.inp"},
        {"lower-case keyword: no element", "contour plate.dat\nOutput plate.inp\n", {"run.par"}, 3, "",
         "plate.inp", nullptr},
        {"NoSmooth on the plate with a hole: the repair leaves every element valid",
         "Contour holed_plate.dat\nNoSmooth\nOutput h.inp\n", {"run.par"}, 0, "", "h.inp", nullptr},
        {"an element no repair can save: files still written", "Contour dart.dat\nOutput d.inp\n",
         {"run.par"}, 3, "", "d.inp", nullptr},
        {"missing contour file", "Contour absent.dat\n", {"run.par"}, 1,
         "  cannot open \"absent.dat\": No such file or directory", nullptr, nullptr},
        {"missing submesh file", "Contour plate.dat\nSubmesh absent.sub\n", {"run.par"}, 1,
         "  cannot open \"absent.sub\": No such file or directory", nullptr, nullptr},
        {"missing parameter file", "", {"absent.par"}, 1, "  cannot open \"absent.par\": No such file or directory",
         nullptr, nullptr},
        {"a folder as parameter file", "", {"examples"}, 1, "  cannot open \"examples\": Is a directory", nullptr,
         nullptr},
        {"a folder as contour file", "Contour examples\nOutput p.inp\n", {"run.par"}, 1,
         "  cannot open \"examples\": Is a directory", nullptr, "p.inp"},
        {"a folder as submesh file", "Contour plate.dat\nSubmesh examples\nOutput p.inp\n", {"run.par"}, 1,
         "  cannot open \"examples\": Is a directory", nullptr, "p.inp"},
        {"zero domains", "Contour zero.dat\nOutput p.inp\n", {"run.par"}, 1,
         "  in \"zero.dat\", line 1: expected a number of domains from 1 to 4294967295", nullptr, "p.inp"},
        {"output into a missing folder", "Contour plate.dat\nOutput no/such/p.inp\n", {"run.par"}, 1,
         "  cannot open \"no/such/p.inp\": No such file or directory", nullptr, nullptr},
        {"output that is a folder", "Contour plate.dat\nOutput examples\n", {"run.par"}, 1,
         "  cannot open \"examples\": Is a directory", nullptr, nullptr},
        {"export into a missing folder", "Contour plate.dat\n", {"--export", "no/e.vtu", "run.par"}, 1,
         "  cannot open \"no/e.vtu\": No such file or directory", nullptr, nullptr},
        {"example run from the root: inputs found beside the parameter file, outputs here", "",
         {"examples/plate.par"}, 0, "", "plate.inp", "examples/plate.inp"},
        {"submesh example from the root", "", {"examples/holed_plate_submesh.par"}, 0, "",
         "holed_plate_submesh.inp", nullptr},
        {"an input in neither folder is named as written", "", {"examples/broken.par"}, 1,
         "  cannot open \"nowhere.dat\": No such file or directory", nullptr, nullptr},
        {"--postscript without a parameter file", "", {"--postscript"}, 2, "", nullptr, nullptr},
    };
    for (const Mistake& m : mistakes) {
        ScratchDir dir;
        dir.write("plate.dat", example("plate.dat"));
        dir.write("holed_plate.dat", example("holed_plate.dat"));
        dir.write("dart.dat", DART);
        ASSERT_EQ(std::system(("mkdir '" + dir.path("examples") + "'").c_str()), 0);
        for (const char* file : {"plate.par", "plate.dat", "holed_plate_submesh.par",
                                 "holed_plate_submesh.dat", "holed_plate_submesh.sub"})
            dir.write(std::string("examples/") + file, example(file));
        dir.write("examples/broken.par", "Contour nowhere.dat\n");
        dir.write("zero.dat", "0\n0\n");
        if (!m.parameters.empty()) dir.write("run.par", m.parameters);

        BatchRun r = run_batch(dir.dir(), m.args);
        EXPECT_EQ(r.status, m.status) << m.what << "\n" << r.err;
        EXPECT_EQ(added_line(r.err), m.added) << m.what << "\n" << r.err;
        if (m.written) {
            EXPECT_TRUE(exists(dir.path(m.written))) << m.what;
        }
        if (m.not_written) {
            EXPECT_FALSE(exists(dir.path(m.not_written))) << m.what;
        }
    }
}

TEST(BatchStatus, AnInvalidElementIsReportedAndGivesStatusThree) {
    ScratchDir dir;
    dir.write("dart.dat", DART);
    dir.write("run.par", "Contour dart.dat\n");
    BatchRun r = run_batch(dir.dir(), {"run.par"});
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find(" ... Node 3 -- Element 1 -> Jac = -0.250000 (0.500000,1.000000)\n"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find(".. Mesh valid"), std::string::npos) << r.err;
}

// An output never replaces an input of the run, whatever name reaches it:
// the run ends with message 15 and the input is left as it was.
TEST(BatchStatus, AnOutputThatIsAnInputOfTheRunIsMessageFifteen) {
    struct Case {
        const char* what;
        std::string parameters;
        std::vector<std::string> args;
        const char* output;  // the name in the added line
        bool before_meshing;  // a name known from the input: no element, no dump made
    };
    const Case cases[] = {
        {"mesh file = contour file", "Contour c.dat\nOutput c.dat\n", {"run.par"}, "c.dat", true},
        {"another spelling of it", "Contour c.dat\nOutput ./sub/../c.dat\n", {"run.par"}, "./sub/../c.dat", true},
        {"mesh file = parameter file", "Contour c.dat\nOutput run.par\n", {"run.par"}, "run.par", true},
        {"a hard link to the contour file", "Contour c.dat\nOutput hard.inp\n", {"run.par"}, "hard.inp", true},
        {"a symbolic link to it", "Contour c.dat\nOutput soft.inp\n", {"run.par"}, "soft.inp", true},
        {"mesh file = submesh file", "Contour c.dat\nSubmesh s.sub\nOutput s.sub\n", {"run.par"}, "s.sub", true},
        {"an export", "Contour c.msh\n", {"--export", "c.msh", "run.par"}, "c.msh", true},
        {"a hardcopy", "Contour output_1.ps\n", {"--postscript", "run.par"}, "output_1.ps", false},
        {"a dump file", "Contour contour_1.dat\n", {"run.par"}, "contour_1.dat", false},
        {"the contour file found beside the parameter file", "", {"sub/run.par"}, "sub/in.dat", true},
    };
    // Codes 1 and 2: a run that meshes writes contour_1.dat and contour_2.dat.
    const std::string square = "1\n0\n4\n0 0 0.5 1\n1 0 0.5 2\nlin\n1 1 0.5 0\nlin\n0 1 0.5 0\nlin\nlin\n";
    const std::string submesh = "4\n2\n1 -1 -1 0.5\n2 2 -1 0.5\n3 2 2 0.5\n4 -1 2 0.5\n1 1 2 3\n2 1 3 4\n";
    for (const Case& c : cases) {
        ScratchDir dir;
        for (const char* name : {"c.dat", "c.msh", "output_1.ps", "contour_1.dat"}) dir.write(name, square);
        dir.write("s.sub", submesh);
        ASSERT_EQ(std::system(("cd '" + dir.dir() + "' && mkdir sub && ln c.dat hard.inp && ln -s c.dat soft.inp")
                                  .c_str()),
                  0);
        dir.write("sub/in.dat", square);
        dir.write("sub/run.par", "Contour in.dat\nOutput sub/in.dat\n");
        if (!c.parameters.empty()) dir.write("run.par", c.parameters);
        const std::string before = read_file(dir.path(c.output));

        BatchRun r = run_batch(dir.dir(), c.args);
        EXPECT_EQ(r.status, 1) << c.what << "\n" << r.err;
        EXPECT_EQ(added_line(r.err), "  \"" + std::string(c.output) + "\" is an input of this run") << c.what;
        EXPECT_EQ(read_file(dir.path(c.output)), before) << c.what;
        if (c.before_meshing) {
            EXPECT_EQ(r.err.find(".. Mesh valid"), std::string::npos) << c.what;
            EXPECT_FALSE(exists(dir.path("contour_2.dat"))) << c.what;
        }
    }
}

// A loop that cannot be split ends with message 7 at once: with a standard
// input that never ends (a FIFO opened for reading and writing), a wait for
// a key would hang until the timeout (status 124).
TEST(BatchStatus, NoSplitLineEndsWithoutWaitingForAKey) {
    ScratchDir dir;
    // The sliver is the second domain, beside a square that meshes.
    dir.write("sliver.dat", "2\n0\n4\n20 0 1 0\n21 0 1 0\nlin\n21 1 1 0\nlin\n20 1 1 0\nlin\nlin\n"
                            "3\n0 0 3.4 0\n10 0 3.4 0\nlin\n10 0.000001 3.4 0\nlin\nlin\n");
    dir.write("run.par", "Contour sliver.dat\n");
    std::string command = "cd '" + dir.dir() + "' && mkfifo in && timeout 60 '" KIROM_BATCH_PATH
                          "' run.par <>in >out 2>err";
    int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    const std::string message =
        "\n\n Error:     7 Message: There is no split line (at least with the minimum quality "
        "required).\n  in domain 2\n";
    std::string err = read_file(dir.path("err"));
    ASSERT_GE(err.size(), message.size()) << err;
    EXPECT_EQ(err.substr(err.size() - message.size()), message);
}

}  // namespace
