#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "contour_text.h"
#include "io/contour_dump.h"
#include "store/blocks.h"
#include "store/contour.h"
#include "store/nodes.h"
#include "store/stitch.h"
#include "test_support.h"

namespace {

// The line a node is written as: its number and coordinates.
std::string line(int number, double x, double y, bool chain_mark) {
    char text[80];
    std::snprintf(text, sizeof text, "%8d %15lf %15lf %15lf%s\n", number, x, y, 0.0, chain_mark ? " n_i" : "");
    return text;
}

std::string lines_of(const std::vector<const Node*>& nodes, const std::vector<bool>& marks) {
    std::string text;
    for (size_t i = 0; i < nodes.size(); ++i) text += line(nodes[i]->number, nodes[i]->x, nodes[i]->y, marks[i]);
    return text;
}

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

class ContourDumpTest : public KiromTest {
protected:
    ScratchDir dir;
};

TEST_F(ContourDumpTest, LineFormatIsFixed) {
    // Sizes this large give every side one element.
    load_contours(dir, {rectangle(-0.125, 0, 1.5, 2.25, 5, 1)});
    {
        InDirectory here(dir.dir());
        dump_contour_files();
    }
    EXPECT_EQ(read_file(dir.path("contour_1.dat")),
              "       1       -0.125000        0.000000        0.000000 n_i\n"
              "       2        1.500000        0.000000        0.000000 n_i\n"
              "       3        1.500000        2.250000        0.000000 n_i\n"
              "       4       -0.125000        2.250000        0.000000 n_i\n"
              "       1       -0.125000        0.000000        0.000000 n_i\n");
}

// A 2 x 2 square with one inner node per side, vertices coded 1, 2, 1, 0.
TEST_F(ContourDumpTest, CodeChangesEndTheChains) {
    DomainSpec square = rectangle(0, 0, 2, 2, 1);
    int codes[] = {1, 2, 1, 0};
    for (int i = 0; i < 4; ++i) square.vertices[i].code = codes[i];
    load_contours(dir, {square});
    std::vector<const Node*> v, m;
    for (int i = 0; i < 4; ++i) v.push_back(domain_table[0].sides[i]->start);
    for (int i = 0; i < 4; ++i) m.push_back(v[i]->next);
    {
        InDirectory here(dir.dir());
        dump_contour_files();
    }
    EXPECT_EQ(read_file(dir.path("contour_1.dat")),
              lines_of({v[0], m[0], v[1], v[2], m[2], v[3]}, {true, false, true, true, false, true}));
    EXPECT_EQ(read_file(dir.path("contour_2.dat")), lines_of({v[1], m[1], v[2]}, {true, false, true}));
    EXPECT_FALSE(exists(dir.path("contour_0.dat")));
    EXPECT_FALSE(exists(dir.path("contour_3.dat")));
    for (const Node* n : {v[0], m[0], v[1], m[1], v[2], m[2]}) EXPECT_TRUE(n->flags & NODE_DUMPED);
    EXPECT_FALSE(v[3]->flags & NODE_DUMPED);
    EXPECT_FALSE(m[3]->flags & NODE_DUMPED);
}

TEST_F(ContourDumpTest, LoopOfOneCodeIsListedOnceAndClosedByItsFirstNode) {
    load_contours(dir, {rectangle(0, 0, 2, 2, 1, 3)});
    std::vector<const Node*> nodes;
    std::vector<bool> marks;
    const Node* first = domain_table[0].sides[0]->start;
    const Node* p = first;
    do {
        nodes.push_back(p);
        marks.push_back(p->flags & NODE_VERTEX);
        p = p->next;
    } while (p != first);
    ASSERT_EQ(nodes.size(), 8u);
    nodes.push_back(first);
    marks.push_back(true);
    {
        InDirectory here(dir.dir());
        dump_contour_files();
    }
    EXPECT_EQ(read_file(dir.path("contour_3.dat")), lines_of(nodes, marks));
    // Codes 1 and 2 are not used: their files exist and stay empty.
    EXPECT_TRUE(exists(dir.path("contour_1.dat")));
    EXPECT_EQ(read_file(dir.path("contour_1.dat")), "");
    EXPECT_EQ(read_file(dir.path("contour_2.dat")), "");
}

TEST_F(ContourDumpTest, AllCodesZeroWriteNoFile) {
    load_contours(dir, {rectangle(0, 0, 1, 1, 1)});
    {
        InDirectory here(dir.dir());
        dump_contour_files();
    }
    EXPECT_FALSE(exists(dir.path("contour_0.dat")));
    EXPECT_FALSE(exists(dir.path("contour_1.dat")));
}

// The files of the lower codes were complete, but none takes its name before
// all are written: the run leaves no dump file of its own, and nothing under
// a temporary name either.
TEST_F(ContourDumpTest, FileThatCannotBeCreatedEndsTheProgramAndLeavesNoDumpFile) {
    load_contours(dir, {rectangle(0, 0, 1, 1, 1, 3)});
    ASSERT_EQ(mkdir(dir.path("contour_2.dat").c_str(), 0755), 0);
    InDirectory here(dir.dir());
    EXPECT_EQ(exit_status_of([] { dump_contour_files(); }), 1);
    EXPECT_FALSE(exists(dir.path("contour_1.dat")));
    EXPECT_FALSE(exists(dir.path("contour_3.dat")));
    EXPECT_EQ(files_in(dir.dir()), (std::vector<std::string>{"contour_2.dat", "domains.txt"}));
}

// Two squares share a side; the left one's vertices have code 1, the right
// one's code 2. Stitching keeps the left copies of the shared vertices, so
// the right square's bottom side starts at a deleted copy, and its nodes
// follow the surviving copy only in the joined loop.
TEST_F(ContourDumpTest, SideStartingAtAMergedVertexIsStillWritten) {
    load_contours(dir, {rectangle(0, 0, 1, 1, 0.5, 1), rectangle(1, 0, 2, 1, 0.5, 2)});
    Domain& left = domain_table[0];
    Domain& right = domain_table[1];
    Node* right_start = right.sides[0]->start;  // the right square's copy of (1, 0)
    const Node* bottom = right_start->next;     // (1.5, 0)
    const Node* corner = right.sides[1]->start;  // (2, 0)
    const Node* side = corner->next;
    const Node* top_corner = right.sides[2]->start;  // (2, 1)
    const Node* top = top_corner->next;
    const Node* low_joint = left.sides[1]->start;   // (1, 0)
    const Node* high_joint = left.sides[1]->end;    // (1, 1)
    stitch_shared_sides();
    ASSERT_TRUE(right_start->flags & NODE_DELETED);
    ASSERT_EQ(merge_survivor(right_start), low_joint);
    {
        InDirectory here(dir.dir());
        dump_contour_files();
    }
    EXPECT_EQ(read_file(dir.path("contour_2.dat")),
              lines_of({low_joint, bottom, corner, side, top_corner, top, high_joint},
                       {true, false, true, false, true, false, true}));
    EXPECT_TRUE(bottom->flags & NODE_DUMPED);
    EXPECT_EQ(bottom->number, 14);
    // The left square's file ends its first chain where the code changes.
    std::string first = read_file(dir.path("contour_1.dat"));
    std::string chain = lines_of({left.first, left.first->next, low_joint}, {true, false, true});
    EXPECT_EQ(first.substr(0, chain.size()), chain);
    EXPECT_NE(first.find(line(14, 1.5, 0, true)), std::string::npos);
}

}  // namespace
