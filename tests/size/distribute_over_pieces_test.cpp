#include <cmath>
#include <vector>

#include "size/distribute_over_pieces.h"
#include "test_support.h"

namespace {

struct Placed {
    double pos;
    double size;
    SubmeshTriangle* triangle;
};

std::vector<Placed> distribute(const std::vector<Piece>& pieces, int n) {
    double m = 0;
    for (const Piece& p : pieces) m = m + ideal_count(p);
    std::vector<Placed> placed;
    distribute_over_pieces(pieces.data(), pieces.size(), m, n,
                           [&](double pos, double size, SubmeshTriangle* t) {
                               placed.push_back({pos, size, t});
                           });
    return placed;
}

SubmeshTriangle first_triangle, second_triangle;

// Two graded pieces of one linear field (size 1 + x on [0, 2]) give the
// nodes of the single graded span, the straddling element included.
TEST(DistributeOverPieces, GradedElementStraddlesACrossing) {
    std::vector<Placed> placed = distribute(
        {{1, 1, 2, &first_triangle}, {1, 2, 3, &second_triangle}}, 4);
    ASSERT_EQ(placed.size(), 3u);
    for (int k = 1; k <= 3; ++k) {
        double size = std::pow(3.0, k / 4.0);
        EXPECT_NEAR(placed[k - 1].pos, size - 1, 1e-12) << k;
        EXPECT_NEAR(placed[k - 1].size, size, 1e-12) << k;
    }
    EXPECT_EQ(placed[1].triangle, &first_triangle);
    EXPECT_EQ(placed[2].triangle, &second_triangle);
}

// Sizes 1 then 0.5 over two unit pieces: m = 3, two elements of share 1.5;
// the node lies at the carried length 1 plus 0.25 inside the second piece.
TEST(DistributeOverPieces, UniformElementStraddlesACrossing) {
    std::vector<Placed> placed = distribute({{1, 1, 1, nullptr}, {1, 0.5, 0.5, nullptr}}, 2);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_DOUBLE_EQ(placed[0].pos, 1.25);
    EXPECT_EQ(placed[0].size, 0.5);
}

TEST(DistributeOverPieces, UniformThenGradedPiece) {
    // Size 1 on [0, 1], then 1 + (x - 1) on [1, 2]: m = 1 + ln 2.
    std::vector<Placed> placed = distribute({{1, 1, 1, nullptr}, {1, 1, 2, nullptr}}, 3);
    ASSERT_EQ(placed.size(), 2u);
    double share = (1 + std::log(2.0)) / 3;
    EXPECT_NEAR(placed[0].pos, share, 1e-12);
    EXPECT_NEAR(placed[1].pos, std::exp(2 * share - 1), 1e-12);
    EXPECT_NEAR(placed[1].size, std::exp(2 * share - 1), 1e-12);
}

// A piece of no length takes no share; at most n - 1 nodes are placed.
TEST(DistributeOverPieces, EmptyPieceAndLastElement) {
    std::vector<Placed> placed =
        distribute({{2, 1, 1, nullptr}, {0, 1, 1, nullptr}, {2, 1, 1, nullptr}}, 4);
    ASSERT_EQ(placed.size(), 3u);
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(placed[k - 1].pos, k, 1e-12);
    EXPECT_TRUE(distribute({{2, 1, 1, nullptr}}, 1).empty());
}

}  // namespace
