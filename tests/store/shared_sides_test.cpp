#include <vector>

#include "base/run_shape.h"
#include "base/stage_slots.h"
#include "contour_text.h"
#include "store/blocks.h"
#include "store/contour.h"
#include "store/sides.h"
#include "test_support.h"

namespace {

// The default test behind another address, so that every later side is
// asked about instead of the end index.
bool same_as_default(const ContourSide& s, const ContourSide& t) { return sides_equal_default(s, t); }

int asked = 0;
bool counted_never_equal(const ContourSide&, const ContourSide&) {
    asked += 1;
    return false;
}

// What folding decided: for every listed side its pool place, its twin's
// start number and the domains' side arrays as pool places.
struct Folding {
    std::vector<int> listed, twin_starts, arrays;
    bool operator==(const Folding&) const = default;
};

int pool_place(const ContourSide* s) {
    for (int i = 0; i < side_pool.count(); ++i)
        if (&side_pool.at(i) == s) return i;
    return -1;
}

Folding folding() {
    Folding f;
    for (ContourSide* s : side_list()) {
        f.listed.push_back(pool_place(s));
        f.twin_starts.push_back(s->twin_start ? s->twin_start->number : 0);
    }
    for (Domain* d : domain_table.entries)
        for (uint32_t i = 0; i < d->side_count; ++i) f.arrays.push_back(pool_place(d->sides[i]));
    return f;
}

class SharedSidesTest : public KiromTest {
protected:
    ScratchDir dir;
};

TEST_F(SharedSidesTest, IndexFindsTheSameTwinsAsComparingEveryPair) {
    std::vector<DomainSpec> domains;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) domains.push_back(rectangle(i, j, i + 1, j + 1, 0.5));
    // Two copies of a square right of the grid: the first copy in the list
    // becomes the twin. Its corners lie 2e-9 off, across a cell boundary.
    domains.push_back(rectangle(3 - 2e-9, 0, 4, 1, 0.5));
    domains.push_back(rectangle(3, 0, 4, 1, 0.5));
    // Half disks sharing an arc, and one sharing the diameter backwards.
    domains.push_back({{{5, 0, 0.4, 0}, {7, 0, 0.4, 0}}, {"lin", "arc\n1"}});
    domains.push_back({{{7, 0, 0.4, 0}, {5, 0, 0.4, 0}}, {"lin", "arc\n1"}});
    domains.push_back({{{5, 0, 0.4, 0}, {7, 0, 0.4, 0}}, {"arc\n-1", "arc\n-1.5"}});

    load_contours(dir, domains);
    Folding indexed = folding();
    int twins = 0;
    for (int t : indexed.twin_starts) twins += t != 0;
    EXPECT_EQ(twins, 12 + 1 + 2);

    reset_program_state();
    stage_slots.sides_equal = same_as_default;
    load_contours(dir, domains);
    EXPECT_EQ(folding(), indexed);
}

// A sides test that the run's record shows replaced may join sides whose
// ends lie apart: it is asked about every later side, and where it is the
// default test behind another address it finds the index's twins.
TEST_F(SharedSidesTest, ReplacedTestIsAskedAboutEveryLaterSide) {
    std::vector<DomainSpec> domains;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) domains.push_back(rectangle(i, j, i + 1, j + 1, 0.5));
    domains.push_back({{{5, 0, 0.4, 0}, {7, 0, 0.4, 0}}, {"lin", "arc\n1"}});
    domains.push_back({{{7, 0, 0.4, 0}, {5, 0, 0.4, 0}}, {"lin", "arc\n-1"}});
    load_contours(dir, domains);
    const Folding indexed = folding();

    reset_program_state();
    run_shape.sides_test_replaced = true;
    stage_slots.sides_equal = counted_never_equal;
    load_contours(dir, domains);
    const int n = static_cast<int>(side_list().size());
    EXPECT_EQ(n, 4 * 4 + 2 + 2);
    EXPECT_EQ(asked, n * (n - 1) / 2);

    reset_program_state();
    run_shape.sides_test_replaced = true;
    stage_slots.sides_equal = same_as_default;
    load_contours(dir, domains);
    EXPECT_EQ(folding(), indexed);
}

}  // namespace
