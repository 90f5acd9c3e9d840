// The library entrance: the same run as kirom-batch, domains built in memory
// read as their contour file would be, errors as exceptions, many runs in
// one process.
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <thread>

#include "base/thread_start.h"
#include "kirom/kirom.h"
#include "mesh/split_fork.h"
#include "test_support.h"

namespace {

// The names come back sorted because readdir promises no order, and names with a leading dot are
// skipped, which also drops "." and "..". A directory that cannot be opened gives an empty list,
// not an error.
std::vector<std::string> example_files() {
    std::vector<std::string> names;
    if (DIR* d = opendir(KIROM_SOURCE_DIR "/examples")) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n[0] != '.') names.push_back(n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// These names become the parameters of LibraryExamples, so a new .par file in the examples
// directory gets its own test without a change here.
std::vector<std::string> example_parameter_files() {
    std::vector<std::string> pars;
    for (const std::string& n : example_files())
        if (n.ends_with(".par")) pars.push_back(n);
    return pars;
}

// The files a run wrote, less the captured streams of kirom-batch.
std::vector<std::string> written_files(const ScratchDir& dir) {
    std::vector<std::string> names;
    for (const std::string& n : files_in(dir.dir()))
        if (n[0] != '.') names.push_back(n);
    return names;
}

// The whole directory is copied, not just the parameter file under test, so that files named
// relative to it are found in the scratch directory too.
void copy_examples(const ScratchDir& dir) {
    for (const std::string& n : example_files())
        dir.write(n, read_file(KIROM_SOURCE_DIR "/examples/" + n));
}

// The plate example's loop: straight sides, an arc on top.
kirom::Domain plate() {
    using kirom::SideKind;
    // A side starts at the vertex it is listed with: the third vertex, (4, 2), carries the arc
    // that runs to (0, 2). Its radius 2.5 exceeds half the chord of 4, so the circle exists. Code
    // 2 stands on two sides, so the loop has three distinct codes.
    return {{{0, 0, 0.25, 1, SideKind::Line, 0},
             {4, 0, 0.25, 2, SideKind::Line, 0},
             {4, 2, 0.25, 2, SideKind::Arc, 2.5},
             {0, 2, 0.25, 3, SideKind::Line, 0}}};
}

// Coordinates are compared for exact equality, without a tolerance, and order counts for both
// nodes and elements. The sizes are asserted before each loop because the index runs over a and is
// used on b as well.
void expect_same_mesh(const kirom::Mesh& a, const kirom::Mesh& b) {
    ASSERT_EQ(a.nodes.size(), b.nodes.size());
    for (size_t i = 0; i < a.nodes.size(); ++i) {
        EXPECT_EQ(a.nodes[i].x, b.nodes[i].x);
        EXPECT_EQ(a.nodes[i].y, b.nodes[i].y);
    }
    ASSERT_EQ(a.elements.size(), b.elements.size());
    for (size_t i = 0; i < a.elements.size(); ++i)
        EXPECT_TRUE(std::equal(a.elements[i].nodes, a.elements[i].nodes + 4, b.elements[i].nodes));
    EXPECT_EQ(a.exports, b.exports);
    EXPECT_EQ(a.console, b.console);
}

class LibraryExamples : public testing::TestWithParam<std::string> {};

}  // namespace

// Files and console text as kirom-batch writes them, less its banner.
TEST_P(LibraryExamples, MatchKiromBatch) {
    // Each run gets its own directory with its own copies, so neither can overwrite or pick up
    // what the other wrote.
    ScratchDir batch_dir, library_dir;
    copy_examples(batch_dir);
    copy_examples(library_dir);
    BatchRun batch = run_batch(batch_dir.dir(), {"--export", "x.msh", GetParam()});
    ASSERT_EQ(batch.status, 0) << batch.err;
    kirom::Mesh m;
    {
        // The parameter file is named without a path, so the run has to take place inside the
        // scratch directory. The block limits that to this one call, while m is declared outside
        // it for the checks below.
        InDirectory in(library_dir.dir());
        kirom::Options o;
        // Dump files are off by default in the library, and the file lists compared below would
        // then differ from those of the batch run.
        o.contour_files = true;
        o.exports = {"x.msh"};
        m = kirom::mesh(kirom::parameter_file(GetParam()), o);
    }
    EXPECT_TRUE(batch.err.ends_with(m.console)) << m.console;
    EXPECT_EQ(batch.out, m.standard_output);
    // Comparing the lists first matters because the loop below goes over the batch files only: a
    // file written by the library alone would show up here and nowhere else.
    EXPECT_EQ(written_files(batch_dir), written_files(library_dir));
    for (const std::string& f : written_files(batch_dir))
        EXPECT_EQ(read_file(batch_dir.path(f)), read_file(library_dir.path(f))) << f;
    // Exports are keyed by extension with its dot, so "x.msh" is found under ".msh".
    EXPECT_EQ(m.exports.at(".msh"), read_file(library_dir.path("x.msh")));
    EXPECT_TRUE(m.valid);
    EXPECT_TRUE(m.as_asked);
}

// The suffix takes off the four characters of ".par", so "plate.par" runs as "plate". GoogleTest
// does not accept a dot in a test name.
INSTANTIATE_TEST_SUITE_P(All, LibraryExamples, testing::ValuesIn(example_parameter_files()),
                         [](const auto& info) { return info.param.substr(0, info.param.size() - 4); });

TEST(Library, DomainsInMemoryMeshAsTheirContourFile) {
    ScratchDir dir;
    dir.write("plate.dat", read_file(KIROM_SOURCE_DIR "/examples/plate.dat"));
    kirom::Options o;
    o.statistics = true;
    // Only from_memory is meshed here; from_file is filled inside the block below, where the
    // relative file name resolves. With statistics on, the console comparison covers the
    // statistics text too.
    kirom::Mesh from_file, from_memory = kirom::mesh(kirom::domains({plate()}), o);
    {
        InDirectory in(dir.dir());
        from_file = kirom::mesh(kirom::contour_files({"plate.dat"}), o);
    }
    expect_same_mesh(from_file, from_memory);
    EXPECT_TRUE(from_memory.statistics.measured);
    EXPECT_NE(from_memory.console.find("Element Distorsion:"), std::string::npos);
    EXPECT_EQ(files_in(dir.dir()), std::vector<std::string>{"plate.dat"}) << "no dump files by default";
}

// Every element's corners are mesh nodes, every boundary edge is the edge of
// exactly one element, and the codes are those of the input.
TEST(Library, BoundaryEdgesAreElementEdges) {
    kirom::Mesh m = kirom::mesh(kirom::domains({plate()}));
    std::multiset<std::pair<uint32_t, uint32_t>> edges;
    for (const kirom::Element& e : m.elements)
        for (int k = 0; k < 4; ++k) {
            ASSERT_LT(e.nodes[k], m.nodes.size());
            // Edges are stored in the direction the element lists them, with (k + 1) % 4 closing
            // the loop from corner 3 to corner 0. A multiset is used because an edge stored twice
            // must count twice.
            edges.insert({e.nodes[k], e.nodes[(k + 1) % 4]});
            EXPECT_EQ(e.domain, 1u);
        }
    EXPECT_EQ((std::set<int>{1, 2, 3}), [&] {
        std::set<int> codes;
        for (const auto& [code, b] : m.boundary) codes.insert(code);
        return codes;
    }());
    // Both directions are counted, since the boundary may list an edge the other way round from
    // its element. An interior edge belongs to two elements and would give 2, so a sum of 1 proves
    // the edge lies on the outside.
    for (const auto& [code, b] : m.boundary)
        for (auto [a, c] : b.edges) EXPECT_EQ(edges.count({a, c}) + edges.count({c, a}), 1u) << code;
}

// Calls from several threads at once wait for each other: each gets the
// mesh, console text and exports it gets alone, errors included.
TEST(Library, ConcurrentCallsGetTheMeshesTheyGetAlone) {
    auto input = [](int i) {
        kirom::Domain d = plate();
        for (kirom::Vertex& v : d.vertices) v.size = 0.15 + 0.05 * i;
        if (i == 3) d.vertices[1].size = -1;  // an error run among them
        return kirom::domains({d});
    };
    auto options = [](int i) {
        kirom::Options o;
        o.threads = 1 + i % 2;
        o.statistics = i == 1;
        o.exports = {"a.msh"};
        return o;
    };
    auto run = [&](int i) -> std::pair<kirom::Mesh, std::string> {
        try {
            return {kirom::mesh(input(i), options(i)), ""};
        } catch (const kirom::Error& e) {
            return {{}, e.what()};
        }
    };
    ScratchDir dir;
    InDirectory in(dir.dir());
    std::vector<std::pair<kirom::Mesh, std::string>> alone, together(4);
    for (int i = 0; i < 4; ++i) alone.push_back(run(i));
    ASSERT_FALSE(alone[3].second.empty());
    for (int round = 0; round < 3; ++round) {
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i) threads.emplace_back([&, i] { together[i] = run(i); });
        for (std::thread& t : threads) t.join();
        for (int i = 0; i < 4; ++i) {
            expect_same_mesh(alone[i].first, together[i].first);
            EXPECT_EQ(alone[i].second, together[i].second);
        }
    }
}

// Options no run could take are refused before any work, naming the option.
TEST(Library, OptionsOutOfRangeAreRefusedBeforeAnyWork) {
    const std::vector<std::pair<void (*)(kirom::Options&), std::string>> cases = {
        {[](kirom::Options& o) { o.threads = 0; }, "threads: expected a whole number from 1 to 1024, got 0"},
        {[](kirom::Options& o) { o.threads = 1025; }, "threads: "},
        {[](kirom::Options& o) { o.frontal_layers = -1; }, "frontal_layers: "},
        {[](kirom::Options& o) { o.max_elements = 0; }, "max_elements: "},
        {[](kirom::Options& o) { o.exports = {"a.msh", "x.abc"}; }, "exports: expected a name ending in .msh, .vtu or .svg, got \"x.abc\""},
        {[](kirom::Options& o) { o.mesh_file = "a.inp\nFrontal"; }, "mesh_file: "},
        {[](kirom::Options& o) { o.plot_base_name = "p\rq"; }, "plot_base_name: "},
    };
    ScratchDir dir;
    InDirectory in(dir.dir());
    for (const auto& [change, text] : cases) {
        kirom::Options o;
        change(o);
        try {
            kirom::mesh(kirom::domains({plate()}), o);
            ADD_FAILURE() << text;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()).rfind(text, 0), 0u) << e.what();
        }
    }
    EXPECT_TRUE(files_in(dir.dir()).empty());
    kirom::Options most;
    most.threads = kirom::MAX_THREADS > 64 ? 64 : kirom::MAX_THREADS;
    most.frontal_layers = 1;
    EXPECT_TRUE(kirom::mesh(kirom::domains({plate()}), most).valid);
}

TEST(Library, ErrorsAreThrownAndTheNextRunIsClean) {
    try {
        kirom::mesh(kirom::parameter_file("/nonexistent/x.par"));
        FAIL() << "no error";
    } catch (const kirom::Error& e) {
        EXPECT_EQ(e.number(), number_of(Message::FileNotFound));
        EXPECT_FALSE(e.text().empty());
        EXPECT_NE(e.console().find(" Error:     8 Message: "), std::string::npos) << e.console();
    }
    kirom::Domain broken;  // no vertex
    EXPECT_THROW(kirom::mesh(kirom::domains({broken})), kirom::Error);
    kirom::Options too_many;
    too_many.frontal_layers = 1000000000;  // as at once as 40
    try {
        kirom::mesh(kirom::domains({plate()}), too_many);
        FAIL() << "no error";
    } catch (const kirom::Error& e) {
        EXPECT_EQ(e.number(), number_of(Message::TooManyPreprocessFunctions));
    }
    kirom::Mesh again = kirom::mesh(kirom::domains({plate()}));
    EXPECT_TRUE(again.valid);
    EXPECT_GT(again.elements.size(), 10u);
}

TEST(Library, OptionsAreTheirKeywords) {
    kirom::Options o;
    o.language = kirom::Language::French;
    o.numbering = kirom::Numbering::Skyline;
    o.smoothing = kirom::Smoothing::None;
    o.frontal_layers = 2;
    o.mesh_file = "out.inp";
    o.constrained_smoothing = true;
    o.constraint_factor = 0.5;
    o.code_names = {{2, "wall"}, {1, "inlet"}};
    o.domain_names = {{1, "steel"}};
    EXPECT_EQ(kirom::parameter_lines(o),
              "French\nSkyline\nNoSmooth\nCSmooth 0.5\nFrontal\nFrontal\nOutput out.inp\nName 1 inlet\nName 2 wall\n"
              "Material 1 steel\n");
    EXPECT_EQ(kirom::parameter_lines({}), "");
}

// Two unit squares, code 9 only on the side they share: its edges are the
// interface, each between an element of either square; the names come back.
TEST(Library, InterfaceEdgesCarryTheSharedSidesCode) {
    auto square = [](double x, int shared_code) {
        kirom::Domain d;
        d.vertices = {{x, 0, 0.25, 0}, {x + 1, 0, 0.25, shared_code}, {x + 1, 1, 0.25, 0}, {x, 1, 0.25, 0}};
        return d;
    };
    kirom::Options o;
    o.code_names = {{9, "glue"}};
    o.domain_names = {{2, "steel"}};
    kirom::Mesh m = kirom::mesh(kirom::domains({square(0, 9), square(1, 0)}), o);
    ASSERT_TRUE(m.as_asked);
    ASSERT_EQ(m.boundary.size(), 1u);
    const kirom::Boundary& b = m.boundary.at(9);
    EXPECT_EQ(b.edges.size(), 4u);
    EXPECT_EQ(b.interface, std::vector<bool>(4, true));
    EXPECT_EQ(b.nodes.size(), 5u);
    std::map<std::pair<uint32_t, uint32_t>, std::set<uint32_t>> domains_of;
    for (const kirom::Element& e : m.elements)
        for (int k = 0; k < 4; ++k) {
            auto [p, q] = std::minmax(e.nodes[k], e.nodes[(k + 1) % 4]);
            domains_of[{p, q}].insert(e.domain);
        }
    for (auto [p, q] : b.edges) EXPECT_EQ(domains_of[std::minmax(p, q)], (std::set<uint32_t>{1, 2}));
    EXPECT_EQ(m.code_names, (std::map<int, std::string>{{9, "glue"}}));
    EXPECT_EQ(m.domain_names, (std::map<int, std::string>{{2, "steel"}}));
    EXPECT_NE(m.exports.at(".msh").find("1 9 \"glue\"\n2 1 \"domain_1\"\n2 2 \"steel\"\n"), std::string::npos);
}

// Without the mesh kept, the run and its files are the same; only the copies
// are left out.
TEST(Library, WithoutKeptMeshOnlyTheOutcome) {
    ScratchDir dir;
    kirom::Options o;
    o.mesh_file = dir.path("kept.msh");
    kirom::Mesh kept = kirom::mesh(kirom::domains({plate()}), o);
    o.mesh_file = dir.path("left.msh");
    // The mesh and the export texts are dropped by separate options, so both are needed to empty
    // all four containers checked below.
    o.keep_mesh = false;
    o.keep_exports = false;
    kirom::Mesh left = kirom::mesh(kirom::domains({plate()}), o);
    EXPECT_EQ(read_file(dir.path("kept.msh")), read_file(dir.path("left.msh")));
    EXPECT_FALSE(kept.nodes.empty());
    EXPECT_TRUE(left.nodes.empty() && left.elements.empty() && left.boundary.empty() && left.exports.empty());
    EXPECT_TRUE(left.as_asked);
    EXPECT_EQ(kept.console, left.console);
}

// Drawing is on unless the options say otherwise, but reaches nobody in the
// library: the threads mesh the domains and the two parts of a split loop at
// the same time, and the mesh is that of one thread.
TEST(Library, ThreadsMeshAsOneThreadWithDrawingOn) {
    // The threshold is set outside the options and holds for both runs, so the only difference
    // between them is the number of threads.
    set_fork_min_nodes(24);  // the plate's loops are small
    kirom::Options o;
    ASSERT_TRUE(o.draw);
    const kirom::Mesh one = kirom::mesh(kirom::domains({plate()}), o);
    o.threads = 8;
    const kirom::Mesh many = kirom::mesh(kirom::domains({plate()}), o);
    // The default goes back before the meshes are compared, since later tests in the same process
    // share this setting.
    set_fork_min_nodes(DEFAULT_FORK_MIN_NODES);
    expect_same_mesh(one, many);
}

// Under a load that refuses new threads (EAGAIN), the pool's threads and
// the large-stack thread that cannot start leave their work to the calling
// thread, and the mesh and console text are those of one thread.
TEST(Library, ThreadsThatCannotStartGiveTheMeshOfOneThread) {
    set_fork_min_nodes(24);
    kirom::Options o;
    o.statistics = true;
    const kirom::Mesh one = kirom::mesh(kirom::domains({plate()}), o);
    o.threads = 8;
    for (int allowed : {0, 1, 2, 5}) {
        refuse_thread_starts_after(allowed);
        const kirom::Mesh refused = kirom::mesh(kirom::domains({plate()}), o);
        refuse_thread_starts_after(-1);
        expect_same_mesh(one, refused);
        EXPECT_EQ(one.console, refused.console) << allowed;
        EXPECT_EQ(one.exports, refused.exports) << allowed;
    }
    set_fork_min_nodes(DEFAULT_FORK_MIN_NODES);
}

TEST(Library, MeshWriteGivesTheExportBytes) {
    ScratchDir dir;
    kirom::Mesh m = kirom::mesh(kirom::domains({plate()}));
    // The extension picks the format, and substr(1) turns "a.vtu" into the export key ".vtu". An
    // extension with no format, such as ".txt" below, throws.
    for (const char* name : {"a.msh", "a.vtu", "a.svg"}) {
        m.write(dir.path(name));
        EXPECT_EQ(read_file(dir.path(name)), m.exports.at(std::string(name).substr(1)));
    }
    EXPECT_THROW(m.write(dir.path("a.txt")), kirom::Error);
    try {
        m.write("/nonexistent/a.msh");
        FAIL() << "no error";
    } catch (const kirom::Error& e) {
        EXPECT_EQ(e.number(), number_of(Message::CannotOpenOutputFile));
    }
}

TEST(Library, ConsoleWriterGetsTheTextAsItComes) {
    std::string seen;
    // The lambda captures nothing: the string reaches it through the context pointer, given as the
    // last member of the console. The text is appended by its size, so no terminating zero is
    // relied on.
    kirom::Console console{[](bool, const char* text, size_t size, void* context) {
                               static_cast<std::string*>(context)->append(text, size);
                               return true;
                           },
                           nullptr, &seen};
    kirom::Options o;
    o.statistics = true;
    kirom::Mesh m = kirom::mesh(kirom::domains({plate()}), o, console);
    // With a writer supplied, the text goes there and the Mesh keeps no copy.
    EXPECT_TRUE(m.console.empty());
    EXPECT_NE(seen.find("Element Distorsion:"), std::string::npos);
}

// A mesh file named "stdout" is the run's standard output text, not the
// process's.
TEST(Library, MeshFileOnStandardOutputIsKept) {
    kirom::Options o;
    o.mesh_file = "stdout";
    testing::internal::CaptureStdout();
    kirom::Mesh m = kirom::mesh(kirom::domains({plate()}), o);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(m.standard_output.rfind("# Resultats del nou Kirom.\n", 0), 0u);
    EXPECT_NE(m.standard_output.find(" quad "), std::string::npos);
}

TEST(Library, NothingReachesTheProcessStreams) {
    kirom::Options o;
    o.statistics = true;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    kirom::Mesh m = kirom::mesh(kirom::domains({plate()}), o);
    // The failing run lies inside the capture as well, so an error message printed to a stream
    // would be caught.
    EXPECT_THROW(kirom::mesh(kirom::parameter_file("/nonexistent/x.par")), kirom::Error);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(m.console.rfind(".. Mesh valid for the finite element method.\nElement Distorsion:\n", 0), 0u)
        << m.console;
}
