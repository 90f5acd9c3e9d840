#include <limits>
#include <vector>

#include "store/blocks.h"
#include "store/parity_search.h"
#include "store/sides.h"
#include "test_support.h"

namespace {

class ParitySearchTest : public KiromTest {};

ContourSide* side_of(Domain* a, Domain* b, double ideal) {
    ContourSide* s = new_side();
    s->domain = a;
    s->twin_domain = b;
    s->ideal_count = ideal;
    return s;
}

// Z has two sides, the first and the last of the list; the last is shared
// with W, which has no other side, so it can close both loops only when
// Z's first side has taken its second choice. In between, the single sides
// of many one-sided domains each take their second choice. Failing at the
// last side unwinds the whole list once, far deeper than a call stack.
TEST_F(ParitySearchTest, ConflictAtTheLastSideUnwindsEveryPosition) {
    const uint32_t middle = 99990;
    Domain* domains = new_domains(middle + 2);
    Domain* Z = &domains[middle];
    Domain* W = &domains[middle + 1];
    Z->side_count = 2;
    W->side_count = 1;
    std::vector<ContourSide*> list;
    list.push_back(side_of(Z, nullptr, 1.0));
    for (uint32_t i = 0; i < middle; ++i) {
        domains[i].side_count = 1;
        list.push_back(side_of(&domains[i], nullptr, 0.7));
    }
    list.push_back(side_of(Z, W, 1.2));
    ASSERT_TRUE(assign_counts(list));
    EXPECT_EQ(list.front()->count, 2);
    EXPECT_EQ(list.back()->count, 2);
    for (uint32_t i = 1; i <= middle; ++i) ASSERT_EQ(list[i]->count, 2);
}

TEST_F(ParitySearchTest, SideSharedWithItsOwnDomainCountsTwice) {
    Domain* d = new_domains(1);
    d->side_count = 3;
    std::vector<ContourSide*> list{side_of(d, nullptr, 1.0), side_of(d, d, 0.9)};
    ASSERT_TRUE(assign_counts(list));
    // 1 + 2*1 is odd whatever the slit takes, so the first side changes.
    EXPECT_EQ(list[0]->count, 2);
    EXPECT_EQ(list[1]->count, 1);
}

TEST_F(ParitySearchTest, CountsThatAreNotNumbersBecomeOneElement) {
    Domain* d = new_domains(1);
    d->side_count = 3;
    double nan = std::numeric_limits<double>::quiet_NaN();
    double inf = std::numeric_limits<double>::infinity();
    std::vector<ContourSide*> list{side_of(d, nullptr, nan), side_of(d, nullptr, inf),
                                   side_of(d, nullptr, 1e300)};
    ASSERT_TRUE(assign_counts(list));
    EXPECT_EQ(list[0]->count, 1);
    EXPECT_EQ(list[1]->count, 1);
    EXPECT_EQ(list[2]->count, 2);
}

TEST_F(ParitySearchTest, EmptyListSucceeds) { EXPECT_TRUE(assign_counts({})); }

}  // namespace
