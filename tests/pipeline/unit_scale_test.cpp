// The same geometry in any unit: every shipped example and a square, an
// L-shape and a plate with a hole of about 1000 elements, scaled by every
// power of ten from 10^-6 to 10^6 and by 10^9 and 10^12, mesh validly with
// the element count of the unscaled input within 1 % (where meshing as it is
// fails, the geometry is meshed at the unit's size); inputs that mesh soundly
// as they are keep their bytes; copies scaled by a power of two that are
// meshed at the unit's size give the same mesh, scaled exactly.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "io/export_mesh.h"
#include "plot/hardcopy.h"
#include "store/geometry_ops.h"
#include "store/elems.h"
#include "store/nodes.h"
#include "test_support.h"

namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The line with its first `count` numbers multiplied by f (printed so that
// they read back exactly), the rest of the line as it was.
std::string scale_numbers(const std::string& line, int count, int skip, double f) {
    std::istringstream words(line);
    std::string word, out;
    for (int i = 0; words >> word; ++i) {
        if (i >= skip && i < skip + count) {
            char number[40];
            std::snprintf(number, sizeof number, "%.17g", std::strtod(word.c_str(), nullptr) * f);
            word = number;
        }
        out += (i ? " " : "") + word;
    }
    return out;
}

// A contour file with every coordinate, size and radius multiplied by f.
std::string scaled_contour(const std::string& text, double f) {
    std::vector<std::string> in = lines_of(text);
    std::string out;
    std::size_t i = 0;
    auto copy = [&](const std::string& line) { out += line + "\n"; };
    auto kind = [&] {
        bool arc = in[i].rfind("arc", 0) == 0;
        copy(in[i++]);
        if (arc) copy(scale_numbers(in[i++], 1, 0, f));
    };
    long domains = std::atol(in[i].c_str());
    copy(in[i++]);
    copy(in[i++]);
    for (long d = 0; d < domains; ++d) {
        long n = std::atol(in[i].c_str());
        copy(in[i++]);
        for (long v = 0; v < n; ++v) {
            copy(scale_numbers(in[i++], 3, 0, f));
            if (v > 0) kind();
        }
        if (i < in.size() && (in[i].rfind("lin", 0) == 0 || in[i].rfind("arc", 0) == 0)) kind();
    }
    for (; i < in.size(); ++i) copy(in[i]);
    return out;
}

// A submesh file with every coordinate and size multiplied by f.
std::string scaled_submesh(const std::string& text, double f) {
    std::vector<std::string> in = lines_of(text);
    long nodes = std::atol(in[0].c_str());
    std::string out;
    for (std::size_t i = 0; i < in.size(); ++i)
        out += (i >= 2 && i < 2 + static_cast<std::size_t>(nodes) ? scale_numbers(in[i], 3, 1, f) : in[i]) + "\n";
    return out;
}

// Copies the parameter file `par` from `from` to `to` with its contour and
// submesh files scaled by f.
void scaled_copy(const ScratchDir& from, const std::string& par, const ScratchDir& to, double f) {
    std::string parameters = read_file(from.path(par));
    to.write(par, parameters);
    for (const std::string& line : lines_of(parameters)) {
        std::istringstream words(line);
        std::string keyword, name;
        if (!(words >> keyword >> name)) continue;
        if (keyword.rfind("Cont", 0) == 0) to.write(name, scaled_contour(read_file(from.path(name)), f));
        if (keyword.rfind("Subm", 0) == 0) to.write(name, scaled_submesh(read_file(from.path(name)), f));
    }
}

std::string mesh_name_of(const std::string& parameters) {
    for (const std::string& line : lines_of(parameters)) {
        std::istringstream words(line);
        std::string keyword, name;
        if (words >> keyword >> name && keyword.rfind("Outp", 0) == 0) return name;
    }
    return "";
}

struct MeshSummary {
    long elements = -1;
    double largest_coordinate = 0;
};

MeshSummary summary_of(const std::string& mesh) {
    MeshSummary s;
    std::vector<std::string> lines = lines_of(mesh);
    if (lines.size() < 2) return s;
    long nodes = 0;
    std::sscanf(lines[1].c_str(), "%ld %ld", &nodes, &s.elements);
    for (long k = 0; k < nodes && 2 + k < static_cast<long>(lines.size()); ++k) {
        double x = 0, y = 0;
        std::sscanf(lines[2 + k].c_str(), "%*d %lf %lf", &x, &y);
        s.largest_coordinate = std::max({s.largest_coordinate, std::fabs(x), std::fabs(y)});
    }
    return s;
}

// The examples and the three shapes at about 1000 elements, written into dir;
// returns the parameter file's name.
std::string write_input(const ScratchDir& dir, const std::string& name) {
    const std::string par = "c.par", run = "Contour c.dat\nOutput c.inp\nNoDraw\n";
    if (name == "square1000") {
        dir.write("c.dat", "1\n0\n4\n0 0 0.03125 0\n1 0 0.03125 0\nlin\n1 1 0.03125 0\nlin\n"
                           "0 1 0.03125 0\nlin\nlin\n");
    } else if (name == "lshape1000") {
        dir.write("c.dat", "1\n0\n6\n0 0 0.055 0\n2 0 0.055 0\nlin\n2 1 0.055 0\nlin\n1 1 0.055 0\nlin\n"
                           "1 2 0.055 0\nlin\n0 2 0.055 0\nlin\nlin\n");
    } else if (name == "holed1000") {
        // The shipped plate with a hole, its sizes scaled to about 1000 elements.
        std::string text = read_file(std::string(KIROM_SOURCE_DIR) + "/examples/holed_plate.dat");
        for (auto [from, to] : {std::pair<std::string, std::string>{" 0.15 ", " 0.0636 "}, {" 0.4 ", " 0.1697 "}})
            for (std::size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
        dir.write("c.dat", text);
    } else {
        copy_example_inputs(dir, name);
        return name + ".par";
    }
    dir.write(par, run);
    return par;
}

// Runs that mesh soundly as they are keep today's mesh, and with it an
// element count further from the unscaled one.
struct KeptMesh {
    const char* input;
    int power;
    long elements;
};
const KeptMesh KEPT_MESHES[] = {
    // A tie between split lines broken the other way: elements of better
    // quality than the unscaled 48.
    {"two_squares", 5, 46},
    {"holed1000", -3, 1168},
};

class AnyUnit : public testing::TestWithParam<std::string> {};

TEST_P(AnyUnit, EveryPowerOfTenMeshesValidlyWithTheSameElementCount) {
    ScratchDir source;
    std::string par = write_input(source, GetParam());
    std::string mesh = mesh_name_of(read_file(source.path(par)));
    BatchRun plain = run_batch(source.dir(), {par});
    ASSERT_EQ(plain.status, 0) << plain.err;
    MeshSummary unscaled = summary_of(read_file(source.path(mesh)));
    ASSERT_GT(unscaled.elements, 0);
    for (int power : {-6, -5, -4, -3, -2, -1, 1, 2, 3, 4, 5, 6, 9, 12}) {
        double f = std::pow(10.0, power);
        ScratchDir dir;
        scaled_copy(source, par, dir, f);
        BatchRun r = run_batch(dir.dir(), {par});
        EXPECT_EQ(r.status, 0) << "10^" << power << "\n" << r.err;
        EXPECT_NE(r.err.find(".. Mesh valid for the finite element method."), std::string::npos)
            << "10^" << power;
        MeshSummary s = summary_of(read_file(dir.path(mesh)));
        long expected = unscaled.elements, allowed = unscaled.elements / 100;
        for (const KeptMesh& k : KEPT_MESHES) {
            if (GetParam() == k.input && power == k.power) {
                expected = k.elements;
                allowed = 0;
            }
        }
        EXPECT_LE(std::labs(s.elements - expected), allowed)
            << "10^" << power << ": " << s.elements << " elements, unscaled " << unscaled.elements;
        // Written in the input's units (the mesh file keeps seven decimals).
        EXPECT_NEAR(s.largest_coordinate, unscaled.largest_coordinate * f,
                    unscaled.largest_coordinate * f * 0.01 + 1e-7)
            << "10^" << power;
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, AnyUnit,
                         testing::Values("frontal_plate", "grid3x3", "holed_plate", "holed_plate_submesh",
                                         "lshape", "nodes_on_submesh", "plate", "two_squares",
                                         "square1000", "lshape1000", "holed1000"));

// Output coordinates (number, x, y) of every live node, and the corners of
// every live element by node number.
struct MeshRecord {
    std::vector<std::array<double, 3>> nodes;
    std::vector<std::array<int, 4>> elements;
};

MeshRecord record_mesh() {
    MeshRecord m;
    for_each_live_node([&](const Node& n) {
        double out[3];
        default_output_coordinates(n, out);
        m.nodes.push_back({static_cast<double>(n.number), out[0], out[1]});
    });
    for_each_live_element([&](const Element& e) {
        m.elements.push_back({e.nodes[0]->number, e.nodes[1]->number, e.nodes[2]->number, e.nodes[3]->number});
    });
    return m;
}

// The pictures of the finished mesh, written in dir: the hardcopy of the
// current view and the SVG export without its caption (which gives the
// extent in the input's units).
std::string pictures_in(const ScratchDir& dir) {
    InDirectory in(dir.dir());
    write_hardcopy();
    write_export("mesh.svg");
    std::string pictures = read_file(dir.path("output_1.ps"));
    for (const std::string& line : lines_of(read_file(dir.path("mesh.svg"))))
        if (line.find(" elements; x ") == std::string::npos) pictures += line + "\n";
    return pictures;
}

// An example and the power of two 2^k at which its copy does not mesh
// soundly as it is.
struct ScaledCopy {
    std::string example;
    int k;
};

class PowerOfTwoCopies : public KiromTest, public testing::WithParamInterface<ScaledCopy> {};

// Each copy is meshed at the unit's size and scaled back: it gives the
// example's mesh, scaled exactly, its console text (statistics have no unit)
// and its pictures (the page shows the whole geometry whatever its size).
TEST_P(PowerOfTwoCopies, GiveTheExamplesMeshScaledExactly) {
    const std::string example = GetParam().example;
    const int k = GetParam().k;
    ScratchDir original;
    copy_example_inputs(original, example);
    // Without a Portrait line, so that the hardcopy has the default name.
    std::string par = example + ".par", parameters = read_file(original.path(par));
    if (std::size_t at = parameters.find("\nPortrait"); at != std::string::npos) parameters.insert(at + 1, "#");
    original.write(par, parameters);
    std::string console = run_pipeline_in(original.dir(), par);
    MeshRecord reference = record_mesh();
    std::string pictures = pictures_in(original);
    ASSERT_GT(reference.elements.size(), 40u);
    reset_program_state();
    set_exit_handler([](int status) { throw ProgramExit{status}; });
    ScratchDir dir;
    double f = std::ldexp(1.0, k);
    scaled_copy(original, par, dir, f);
    EXPECT_EQ(run_pipeline_in(dir.dir(), par), console);
    MeshRecord m = record_mesh();
    ASSERT_EQ(m.nodes.size(), reference.nodes.size());
    for (std::size_t i = 0; i < m.nodes.size(); ++i) {
        EXPECT_EQ(m.nodes[i][0], reference.nodes[i][0]);
        EXPECT_EQ(m.nodes[i][1], reference.nodes[i][1] * f) << "node " << m.nodes[i][0];
        EXPECT_EQ(m.nodes[i][2], reference.nodes[i][2] * f) << "node " << m.nodes[i][0];
    }
    EXPECT_EQ(m.elements, reference.elements);
    EXPECT_EQ(pictures_in(dir), pictures);
}

// Tiny copies stop with error 7 as they are; two_squares this large stops
// with an error too.
INSTANTIATE_TEST_SUITE_P(Examples, PowerOfTwoCopies,
                         testing::Values(ScaledCopy{"plate", -30}, ScaledCopy{"nodes_on_submesh", -30},
                                         ScaledCopy{"two_squares", 40}),
                         [](const testing::TestParamInfo<ScaledCopy>& i) {
                             return i.param.example + (i.param.k < 0 ? "_minus" : "_") +
                                    std::to_string(std::abs(i.param.k));
                         });

// Copies that mesh soundly as they are, in units that would be scaled (each
// folder under kept_units: the input files and, in expected/, the console
// text and the files that the program wrote for them before it scaled any
// geometry): the same status, console text and files, byte for byte.
std::vector<std::string> kept_unit_cases() {
    std::vector<std::string> names;
    for (const std::string& name : files_in(KIROM_SOURCE_DIR "/tests/pipeline/kept_units"))
        if (name[0] != '.') names.push_back(name);
    return names;
}

class KeptUnits : public testing::TestWithParam<std::string> {};

TEST_P(KeptUnits, SoundRunsKeepTheirBytes) {
    const std::string folder = KIROM_SOURCE_DIR "/tests/pipeline/kept_units/" + GetParam();
    ScratchDir dir;
    std::string par;
    for (const std::string& name : files_in(folder)) {
        if (name == "expected") continue;
        dir.write(name, read_file(folder + "/" + name));
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".par") == 0) par = name;
    }
    std::vector<std::string> inputs = files_in(dir.dir());
    BatchRun r = run_batch(dir.dir(), {par});
    EXPECT_EQ(r.status, 0);
    std::vector<std::string> expected = files_in(folder + "/expected");
    for (const std::string& name : expected) {
        std::string wanted = read_file(folder + "/expected/" + name);
        std::string got = name == "stdout.txt" ? r.out : name == "stderr.txt" ? r.err : read_file(dir.path(name));
        EXPECT_EQ(got, wanted) << name;
    }
    // Nothing else is written (the run's standard streams are kept in dot files).
    for (const std::string& name : files_in(dir.dir())) {
        bool known = name[0] == '.' || std::find(inputs.begin(), inputs.end(), name) != inputs.end() ||
                     std::find(expected.begin(), expected.end(), name) != expected.end();
        EXPECT_TRUE(known) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, KeptUnits, testing::ValuesIn(kept_unit_cases()),
                         [](const testing::TestParamInfo<std::string>& i) {
                             std::string name = i.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
