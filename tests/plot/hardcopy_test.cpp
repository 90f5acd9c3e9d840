/*
 * Fills the program's node, element and submesh stores by hand, sets the view, writes hardcopies
 * and checks the PostScript lines after the fixed header. The fixture sends the numbered files to
 * a scratch directory and starts each test with a 10 x 10 view about the origin. Tests then count
 * lines by their closing operator, such as l for a draw and m for a move, or compare the extent of
 * the draws in page units (1 cm is about 118). Some write two plots in a row on purpose, because
 * the file number and the chosen line cap carry over from one to the next.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "base/settings.h"
#include "base/view_state.h"
#include "base/viewer_state.h"
#include "plot/hardcopy.h"
#include "store/elems.h"
#include "store/nodes.h"
#include "store/submesh.h"
#include "test_support.h"
#include "viewer/viewer.h"

namespace {

using Lines = std::vector<std::string>;

constexpr std::size_t HEADER_LINES = 146;  // prolog, page frame and pen lines

// A file shorter than the header gives an empty body, so a test that the body is not empty also
// shows that the whole header was written.
Lines body_of(const std::string& path) {
    std::istringstream in(read_file(path));
    Lines lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (lines.size() < HEADER_LINES) return {};
    return {lines.begin() + HEADER_LINES, lines.end()};
}

// Callers pass the tail with its leading space, so that " l" matches the operator as a word of its
// own and not the last letter of a longer one.
std::size_t count_ending(const Lines& lines, const std::string& tail) {
    std::size_t n = 0;
    for (const std::string& l : lines) {
        if (l.size() >= tail.size() && l.compare(l.size() - tail.size(), tail.size(), tail) == 0) ++n;
    }
    return n;
}

// Smallest and largest x and y of the draw lines of a plot body.
struct Extent {
    // The bounds start reversed so that the first point sets all four; a body without draws keeps
    // them reversed and equals no real extent.
    int xmin = 1 << 30, xmax = -(1 << 30), ymin = 1 << 30, ymax = -(1 << 30);
    bool operator==(const Extent&) const = default;
};

// Only the end point of a draw counts, since moves are skipped; a start point enters the extent
// only if another draw ends there.
Extent drawn_extent(const Lines& body) {
    Extent e;
    for (const std::string& l : body) {
        int x, y;
        char op;
        if (std::sscanf(l.c_str(), "%d %d %c", &x, &y, &op) != 3 || op != 'l') continue;
        e.xmin = std::min(e.xmin, x);
        e.xmax = std::max(e.xmax, x);
        e.ymin = std::min(e.ymin, y);
        e.ymax = std::max(e.ymax, y);
    }
    return e;
}

// GoogleTest finds this overload by its argument type and uses it to print both extents when a
// comparison fails.
void PrintTo(const Extent& e, std::ostream* os) {
    *os << e.xmin << ".." << e.xmax << " x " << e.ymin << ".." << e.ymax;
}

Node* node_at(double x, double y) {
    Node* n = new_node();
    n->x = x;
    n->y = y;
    return n;
}

Element* element_of(Node* a, Node* b, Node* c, Node* d) {
    Element* e = new_element();
    e->nodes[0] = a;
    e->nodes[1] = b;
    e->nodes[2] = c;
    e->nodes[3] = d;
    return e;
}

// A horizontal and a vertical strip through the origin, reaching far beyond
// any view: clipped, their sides run from edge to edge of the page rectangle.
void crossing_strips() {
    // In corner order the two long sides of a strip run in opposite directions, so their draws end
    // at opposite page edges and drawn_extent sees both.
    element_of(node_at(-1000, -1), node_at(1000, -1), node_at(1000, 1), node_at(-1000, 1));
    element_of(node_at(-1, -1000), node_at(1, -1000), node_at(1, 1000), node_at(-1, 1000));
}

// An open boundary edge prev -> to.
void open_edge(Node* prev, Node* to) {
    // The edge is stored in its end node alone, so a node can end only one such edge, while many
    // edges may share a start.
    to->prev = prev;
    to->flags |= NODE_OPEN;
}

class HardcopyTest : public KiromTest {
protected:
    ScratchDir dir;

    void SetUp() override {
        KiromTest::SetUp();
        settings.plot_base_name = dir.path("plate");
        view(0, 0, 10, 10);
    }

    // Width and height are full extents, not halves: view(0, 0, 10, 10) shows -5 to 5 both ways.
    void view(double cx, double cy, double w, double h) {
        view_state.view_centre_x = cx;
        view_state.view_centre_y = cy;
        view_state.view_width = w;
        view_state.view_height = h;
    }

    std::string file(int n) const { return dir.path("plate_" + std::to_string(n) + ".ps"); }
};

TEST_F(HardcopyTest, EveryCallWritesTheNextNumberedFile) {
    viewer_menu(5);
    viewer_menu(5);
    viewer_menu(5);
    for (int n = 1; n <= 3; ++n) EXPECT_FALSE(body_of(file(n)).empty()) << n;
    EXPECT_FALSE(std::ifstream(file(4)).good());
}

// The failed attempt uses up number 1, so the next hardcopy, with the good base name restored,
// must be file 2.
TEST_F(HardcopyTest, NumberAdvancesWhenTheFileCannotBeOpened) {
    std::string base = settings.plot_base_name;
    settings.plot_base_name = dir.path("missing/plate");
    testing::internal::CaptureStdout();
    write_hardcopy();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "vexil: ERROR: could not open output file " + settings.plot_base_name +
                       "_1.ps for writing\n");
    settings.plot_base_name = base;
    write_hardcopy();
    EXPECT_FALSE(std::ifstream(file(1)).good());
    EXPECT_FALSE(body_of(file(2)).empty());
}

TEST_F(HardcopyTest, OverlongBaseNameKeepsNumberAndExtension) {
    settings.plot_base_name = dir.path(std::string(120, 'b'));
    write_hardcopy();
    // The name is held to 79 characters: "_1.ps" takes 5, which leaves the first 74 of the base
    // name.
    std::string name = settings.plot_base_name.substr(0, 79 - 5) + "_1.ps";
    EXPECT_EQ(name.size(), 79u);
    EXPECT_FALSE(body_of(name).empty());
}

TEST_F(HardcopyTest, FirstHardcopyWidensOnlyTheBoundaryLaterOnesEveryLine) {
    write_hardcopy();
    write_hardcopy();
    Lines first = body_of(file(1));
    Lines second = body_of(file(2));
    // Pen for the frame, the elements and the boundary; then the cap.
    EXPECT_EQ(count_ending(first, " w 0 lc"), 1u);
    // The cap set at the end of the first plot is still in force here, so each of the three pen
    // widths writes its line at once and the cap adds the fourth. In the first plot the widths
    // wait for a cap, and only the last one is written.
    EXPECT_EQ(count_ending(second, " w 0 lc"), 4u);
    EXPECT_EQ(first.back(), "s showpage Gr");
    EXPECT_EQ(second.back(), "s showpage Gr");
}

TEST_F(HardcopyTest, WideViewFillsThePageWidthCentredInHeight) {
    view(0, 0, 100, 10);
    crossing_strips();
    write_hardcopy();
    // 2 to 19 cm across, 14.5 cm -+ 0.85 cm up.
    EXPECT_EQ(drawn_extent(body_of(file(1))), (Extent{236, 2244, 1612, 1813}));
}

TEST_F(HardcopyTest, LandscapeUsesTheLandscapeFrameAndPage) {
    settings.orientation = ORIENTATION_LANDSCAPE;
    view(0, 0, 10, 100);
    crossing_strips();
    write_hardcopy();
    std::istringstream in(read_file(file(1)));
    std::string line;
    // Reads 142 lines, so that line holds the one just after the 141 lines of the prolog, where
    // the orientation stands.
    for (int i = 0; i <= 141; ++i) std::getline(in, line);
    EXPECT_EQ(line, "landscape");
    // 17 cm high (2 to 19 cm); 1.7 cm wide about 14.5 cm.
    EXPECT_EQ(drawn_extent(body_of(file(1))), (Extent{1612, 1813, 236, 2244}));
}

TEST_F(HardcopyTest, ElementsOutsideTheViewLeaveOnlyMovesAndStrokesAndHiddenMeshIsPlotted) {
    viewer_menu(4);  // Mesh off on screen
    ASSERT_FALSE(viewer_state.show_mesh);
    element_of(node_at(100, 100), node_at(110, 100), node_at(110, 110), node_at(100, 110));
    write_hardcopy();
    Lines outside = body_of(file(1));
    EXPECT_EQ(count_ending(outside, " l"), 0u);
    EXPECT_EQ(count_ending(outside, " m"), 9u);

    element_of(node_at(-1, -1), node_at(1, -1), node_at(1, 1), node_at(-1, 1));
    write_hardcopy();
    // The four draws are the sides of the new square; the element outside the view is still stored
    // and adds none.
    EXPECT_EQ(count_ending(body_of(file(2)), " l"), 4u);
}

// The end node decides, not clipping: an edge from the centre to x = 5.000001 lies almost wholly
// in the view and is still left out.
TEST_F(HardcopyTest, BoundaryEdgeIsPlottedOnlyWhenItsNodeLiesInTheView) {
    Node* centre = node_at(0, 0);
    // Nodes on the bounds of the view rectangle (-5..5) and just beyond.
    const double inside[][2] = {{5, 0}, {-5, 0}, {0, 5}, {0, -5}, {5, 5}};
    const double outside[][2] = {{5.000001, 0}, {-5.000001, 0}, {0, 5.000001}, {0, -5.000001}};
    for (const auto& p : inside) open_edge(centre, node_at(p[0], p[1]));
    for (const auto& p : outside) open_edge(centre, node_at(p[0], p[1]));
    // A node without a position lies in no rectangle.
    open_edge(centre, node_at(0, std::numeric_limits<double>::quiet_NaN()));
    Node* deleted = node_at(1, 1);
    open_edge(centre, deleted);
    // Set after open_edge and with |=, so the node is both open and deleted.
    deleted->flags |= NODE_DELETED;

    write_hardcopy();
    EXPECT_EQ(count_ending(body_of(file(1)), " l"), 0u);  // Contour hidden
    viewer_menu(3);
    write_hardcopy();
    // Deleted open nodes are visited like every other node of the pool.
    EXPECT_EQ(count_ending(body_of(file(2)), " l"), 6u);
}

TEST_F(HardcopyTest, ViewWithoutExtentStillWritesACompletePage) {
    // Without drawing the window fit leaves the view at zero.
    view(0, 0, 0, 0);
    // Gives the plot points to map through a view of zero size, where the scale is not finite;
    // only the completion of the page is checked, not the coordinates.
    element_of(node_at(0, 0), node_at(1, 0), node_at(1, 1), node_at(0, 1));
    write_hardcopy();
    Lines body = body_of(file(1));
    ASSERT_FALSE(body.empty());
    EXPECT_EQ(body.back(), "s showpage Gr");
}

TEST_F(HardcopyTest, SubmeshIsPlottedInRedWhenShown) {
    // calloc zeroes the coordinates, so setting one x and one y below is enough for the triangle
    // (0,0), (1,0), (0,1), which lies wholly inside the view.
    submesh.nodes = static_cast<Node*>(std::calloc(3, sizeof(Node)));
    submesh.triangles = static_cast<SubmeshTriangle*>(std::calloc(1, sizeof(SubmeshTriangle)));
    submesh.node_count = 3;
    submesh.triangle_count = 1;
    submesh.nodes[1].x = 1;
    submesh.nodes[2].y = 1;
    for (int i = 0; i < 3; ++i) submesh.triangles[0].corners[i] = &submesh.nodes[i];

    write_hardcopy();
    EXPECT_EQ(count_ending(body_of(file(1)), " hsb"), 3u);
    viewer_menu(2);
    write_hardcopy();
    Lines body = body_of(file(2));
    // Showing the submesh adds one colour line to the three of the plain plot, and one draw for
    // each side of the triangle.
    EXPECT_EQ(count_ending(body, " hsb"), 4u);
    EXPECT_NE(std::find(body.begin(), body.end(), "1.0000 1.0000 1.0000 hsb"), body.end());
    EXPECT_EQ(count_ending(body, " l"), 3u);
}

}  // namespace
