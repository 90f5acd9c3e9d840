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
        {"missing contour file", "Contour absent.dat\n", {"run.par"}, 1, "  cannot open \"absent.dat\"",
         nullptr, nullptr},
        {"missing submesh file", "Contour plate.dat\nSubmesh absent.sub\n", {"run.par"}, 1,
         "  cannot open \"absent.sub\"", nullptr, nullptr},
        {"missing parameter file", "", {"absent.par"}, 1, "  cannot open \"absent.par\"", nullptr, nullptr},
        {"example run from the root: inputs found beside the parameter file, outputs here", "",
         {"examples/plate.par"}, 0, "", "plate.inp", "examples/plate.inp"},
        {"submesh example from the root", "", {"examples/holed_plate_submesh.par"}, 0, "",
         "holed_plate_submesh.inp", nullptr},
        {"an input in neither folder is named as written", "", {"examples/broken.par"}, 1,
         "  cannot open \"nowhere.dat\"", nullptr, nullptr},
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

// A loop that cannot be split ends with message 7 at once: with a standard
// input that never ends (a FIFO opened for reading and writing), a wait for
// a key would hang until the timeout (status 124).
TEST(BatchStatus, NoSplitLineEndsWithoutWaitingForAKey) {
    ScratchDir dir;
    dir.write("sliver.dat", "1\n0\n3\n0 0 3.4 0\n10 0 3.4 0\nlin\n10 0.000001 3.4 0\nlin\nlin\n");
    dir.write("run.par", "Contour sliver.dat\n");
    std::string command = "cd '" + dir.dir() + "' && mkfifo in && timeout 60 '" KIROM_BATCH_PATH
                          "' run.par <>in >out 2>err";
    int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    const std::string message =
        "\n\n Error:     7 Message: There is no split line (at least with the minimum quality "
        "required).\n";
    std::string err = read_file(dir.path("err"));
    ASSERT_GE(err.size(), message.size()) << err;
    EXPECT_EQ(err.substr(err.size() - message.size()), message);
}

}  // namespace
