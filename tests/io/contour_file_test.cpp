#include <algorithm>
#include <cstring>

#include "io/contour_file.h"
#include "store/blocks.h"
#include "store/nodes.h"
#include "store/sides.h"
#include "test_support.h"

using ContourFile = KiromTest;

TEST_F(ContourFile, ReadsLinkedLoopsSidesAndCodes) {
    ScratchDir dir;
    std::string name = dir.write("c.dat",
                                 "2\n7\n"
                                 "3\n0 0 0.5 1\n2 0 0.25 44\nlinear\n1 1 0.5\narcs\n-1.5\nlin\n"
                                 "4\n  10 0 1 3\n11 0 1 255\nlin\n11 1 1 2\nlin\n10 1 1\nlin\n");
    read_contour_file(name.c_str());
    ASSERT_EQ(domain_count(), 2u);
    Domain& d = domain_table[0];
    ASSERT_EQ(d.side_count, 3u);
    Node* v0 = d.first;
    EXPECT_EQ(v0->x, 0);
    EXPECT_EQ(v0->size, 0.5);
    EXPECT_EQ(v0->flags, 1u * 256 + 0x61);
    EXPECT_EQ(v0->degree, 2);
    EXPECT_EQ(v0->domain, &d);
    Node* v1 = v0->next;
    EXPECT_EQ(v1->flags, 44u * 256 + 0x61);
    Node* v2 = v1->next;
    EXPECT_EQ(v2->next, v0);
    EXPECT_EQ(v0->prev, v2);
    EXPECT_EQ(v2->flags, 0x61u);  // a missing code reads as 0
    EXPECT_EQ(d.sides[0]->kind, SIDE_LINE);
    EXPECT_EQ(d.sides[1]->kind, SIDE_ARC);
    EXPECT_EQ(d.sides[1]->radius, -1.5);
    EXPECT_EQ(d.sides[1]->start, v1);
    EXPECT_EQ(d.sides[1]->end, v2);
    EXPECT_EQ(d.sides[2]->start, v2);
    EXPECT_EQ(d.sides[2]->end, v0);
    EXPECT_EQ(d.sides[2]->kind, SIDE_LINE);
    EXPECT_EQ(d.ops.angle_at, &default_angle_at);
    // The second domain's closing kind line is missing at the end of the file.
    Domain& e = domain_table[1];
    EXPECT_EQ(e.side_count, 4u);
    EXPECT_EQ(e.first->x, 10);
    EXPECT_EQ(e.sides[3]->kind, SIDE_LINE);
    EXPECT_EQ(e.first->next->flags, 255u * 256 + 0x61);
    EXPECT_EQ(max_code, 255u);
    EXPECT_EQ(side_pool.count(), 7);
    EXPECT_EQ(node_pool.count(), 7);
}

TEST_F(ContourFile, ClosingArcAndASecondFileAppends) {
    ScratchDir dir;
    std::string circle = dir.write("circle.dat", "1\n0\n2\n-1 0 1 0\n1 0 1 0\narc\n1\narc\n1\n");
    std::string square = dir.write("square.dat", "1\n0\n4\n0 0 1 2\n1 0 1\nlin\n1 1 1\nlin\n0 1 1\nlin\n");
    read_contour_file(circle.c_str());
    read_contour_file(square.c_str());
    // The second read adds its domain behind the first instead of replacing it, so the circle
    // stays at index 0.
    ASSERT_EQ(domain_count(), 2u);
    EXPECT_EQ(domain_table[0].sides[1]->kind, SIDE_ARC);
    EXPECT_EQ(domain_table[0].sides[1]->radius, 1);
    EXPECT_EQ(domain_table[1].side_count, 4u);
    // The maximum spans both files: the circle has only code 0, and the 2 comes from the square's
    // first vertex.
    EXPECT_EQ(max_code, 2u);
}

TEST_F(ContourFile, EveryTruncationOfAValidFileEndsWithMessageNineOrReadsWhole) {
    const std::string valid = "1\n0\n3\n0 0 1 0\n1 0 1 0\narc\n1\n0 1 1 0\nlin\narc\n2\n";
    // What each line of it holds, by line number.
    const char* const domains = "expected a number of domains from 1 to 4294967295";
    const char* const after = "expected a line after the number of domains";
    const char* const vertices = "expected a number of vertices from 1 to 4294967295";
    const char* const vertex = "expected x y size [code]";
    const char* const kind = "expected \"lin\" or \"arc\"";
    const char* const radius = "expected the radius";
    const char* const expected[] = {"", domains, after, vertices, vertex, vertex, kind, radius, vertex, kind, "", radius};
    // Cutting after the closing kind line is the only short file that is valid.
    for (size_t cut = 0; cut < valid.size(); ++cut) {
        if (valid[cut] != '\n') continue;
        reset_program_state();
        ScratchDir dir;
        std::string name = dir.write("c.dat", valid.substr(0, cut + 1));
        bool complete = cut + 1 >= valid.find("lin\n") + 4 && cut + 1 != valid.find("arc\n2") + 4;
        testing::internal::CaptureStderr();
        if (complete) {
            read_contour_file(name.c_str());
            testing::internal::GetCapturedStderr();
            EXPECT_EQ(domain_count(), 1u) << cut;
        } else {
            // The file ends early: the line named is one past its last, with
            // what that line should have held.
            long lines = std::count(valid.begin(), valid.begin() + cut + 1, '\n');
            EXPECT_EQ(exit_status_of([&] { read_contour_file(name.c_str()); }), 1) << cut;
            EXPECT_EQ(testing::internal::GetCapturedStderr(),
                      "\n\n Error:     9 Message: The input data file is corrupted.\n  in \"" + name +
                          "\", line " + std::to_string(lines + 1) + ": " + expected[lines + 1] + "\n")
                << cut;
        }
    }
}

// The first line is the number of domains: garbage, nothing, zero or a
// negative count is message 9 at line 1. A count the file does not hold
// makes no table of its size: the table grows as domains are read, and the
// run ends where the file ends.
TEST_F(ContourFile, DomainCountsThatTheFileDoesNotHoldAreMessageNine) {
    const std::string square = "4\n0 0 1 0\n1 0 1 0\nlin\n1 1 1 0\nlin\n0 1 1 0\nlin\nlin\n";
    const char* const domains = "expected a number of domains from 1 to 4294967295";
    const char* const vertices = "expected a number of vertices from 1 to 4294967295";
    struct Case {
        const char* first;
        int line;
        const char* what;
        uint32_t made;  // domains in the table when it ends
    };
    const Case cases[] = {
        {"\x89PNG\r", 1, domains, 0},    {"", 1, domains, 0},         {"0", 1, domains, 0},
        {"-1", 1, domains, 0},            {"4294967296", 1, domains, 0},  {"domains 1", 1, domains, 0},
        {"3", 12, vertices, 2},           {"100000000", 12, vertices, 2}, {"4294967295", 12, vertices, 2},
    };
    for (const Case& c : cases) {
        reset_program_state();
        ScratchDir dir;
        std::string name = dir.write("c.dat", std::string(c.first) + "\n0\n" + square);
        testing::internal::CaptureStderr();
        EXPECT_EQ(exit_status_of([&] { read_contour_file(name.c_str()); }), 1) << c.first;
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "\n\n Error:     9 Message: The input data file is corrupted.\n  in \"" + name + "\", line " +
                      std::to_string(c.line) + ": " + c.what + "\n")
            << c.first;
        EXPECT_EQ(domain_count(), c.made) << c.first;
    }
    // A number followed by other text reads as the number, as always.
    reset_program_state();
    ScratchDir dir;
    read_contour_file(dir.write("c.dat", "1 domain\n0\n" + square).c_str());
    EXPECT_EQ(domain_count(), 1u);
}

TEST_F(ContourFile, SizesCoordinatesAndRadiiThatCannotBeMeshedAreMessage9AtTheirLine) {
    // Vertex 1 of a square, or the radius of its first side.
    struct Case {
        const char* vertex;
        const char* kind;
        int line;
        const char* what;  // after the place
    };
    const Case cases[] = {
        {"1 0 0 0", "lin", 5, "size 0 is not a positive number"},
        {"1 0 -0.1 0", "lin", 5, "size -0.1 is not a positive number"},
        {"1 0 nan 0", "lin", 5, "size nan is not a positive number"},
        {"1 0 inf 0", "lin", 5, "size inf is not a positive number"},
        {"nan 0 0.1 0", "lin", 5, "x nan is not a finite number"},
        {"1 -inf 0.1 0", "lin", 5, "y -inf is not a finite number"},
        {"1 0", "lin", 5, "expected x y size [code]"},
        {"one 0 0.1", "lin", 5, "expected x y size [code]"},
        {"1 0 0.1 0", "line", 6, nullptr},
        {"1 0 0.1 0", "circle", 6, "expected \"lin\" or \"arc\""},
        {"1 0 0.1 0", "arc\nnan", 7, "radius nan is not a finite number"},
        {"1 0 0.1 0", "arc\nR", 7, "expected the radius"},
        {"1 0 0.1 0", "arc\n0.4999", 7, "radius 0.4999 is shorter than half the chord (0.5)"},
        {"1 0 0.1 0", "arc\n-0.3", 7, "radius -0.3 is shorter than half the chord (0.5)"},
    };
    for (const Case& c : cases) {
        reset_program_state();
        ScratchDir dir;
        std::string name = dir.write("c.dat", std::string("1\n0\n4\n0 0 0.1 0\n") + c.vertex + "\n" + c.kind +
                                                   "\n1 1 0.1 0\nlin\n0 1 0.1 0\nlin\nlin\n");
        if (!c.what) {  // "lin" is all that counts of a kind line
            read_contour_file(name.c_str());
            EXPECT_EQ(domain_count(), 1u);
            continue;
        }
        testing::internal::CaptureStderr();
        EXPECT_EQ(exit_status_of([&] { read_contour_file(name.c_str()); }), 1) << c.vertex << " " << c.kind;
        const char* message = std::strcmp(c.what, "expected \"lin\" or \"arc\"") == 0
                                  ? "\n\n Error:    10 Message: Unknown contour type.\n"
                                  : "\n\n Error:     9 Message: The input data file is corrupted.\n";
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  message + std::string("  in \"") + name + "\", line " + std::to_string(c.line) + ": " + c.what + "\n")
            << c.vertex << " " << c.kind;
    }
    // A radius of exactly half the chord is a half circle.
    reset_program_state();
    ScratchDir dir;
    std::string name = dir.write("c.dat", "1\n0\n2\n-1 0 0.2 0\n1 0 0.2 0\narc\n1\narc\n1\n");
    read_contour_file(name.c_str());
    EXPECT_EQ(domain_count(), 1u);
}
