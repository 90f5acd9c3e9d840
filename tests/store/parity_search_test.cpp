#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "store/blocks.h"
#include "store/parity_search.h"
#include "store/sides.h"
#include "parity_oracle.h"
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
    assign_counts(list);
    EXPECT_EQ(list.front()->count, 2);
    EXPECT_EQ(list.back()->count, 2);
    for (uint32_t i = 1; i <= middle; ++i) ASSERT_EQ(list[i]->count, 2);
}

TEST_F(ParitySearchTest, SideSharedWithItsOwnDomainCountsTwice) {
    Domain* d = new_domains(1);
    d->side_count = 3;
    std::vector<ContourSide*> list{side_of(d, nullptr, 1.0), side_of(d, d, 0.9)};
    assign_counts(list);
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
    assign_counts(list);
    EXPECT_EQ(list[0]->count, 1);
    EXPECT_EQ(list[1]->count, 1);
    EXPECT_EQ(list[2]->count, 2);
}

TEST_F(ParitySearchTest, EmptyListSucceeds) { assign_counts({}); }

// An ideal count: near a half (where the rounding and the second choice
// turn), below one, large, or not a number.
double random_ideal(std::mt19937& rng) {
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    switch (kind(rng)) {
        case 0: return std::floor(unit(rng) * 5) + 0.5;
        case 1: return unit(rng);
        case 2: return std::numeric_limits<double>::quiet_NaN();
        case 3: return 1e12 * unit(rng);
        default: return 6 * unit(rng);
    }
}

// Random small side lists: sides of one domain alone, shared with another
// domain or with their own, domains that share no side or have none, and
// side totals that do not match the list (a loop that closes early, late,
// or jumps past zero) - in every case the first assignment the depth-first
// search reaches. The search always finds one.
TEST_F(ParitySearchTest, SameCountsAsTheDepthFirstSearch) {
    std::mt19937 rng(34);
    for (int trial = 0; trial < 20000; ++trial) {
        reset_program_state();
        // Trials without sides to the outside, where only shared sides can
        // mend an odd loop, and trials with some or many of them.
        uint32_t lone_sides = trial % 3 * 2;
        std::uniform_int_distribution<uint32_t> domain_number(1, 7), side_number(0, 14), twin_kind(0, 9);
        uint32_t n_domains = domain_number(rng);
        Domain* domains = new_domains(n_domains);
        std::uniform_int_distribution<uint32_t> pick(0, n_domains - 1);
        std::vector<ContourSide*> list;
        uint32_t n_sides = side_number(rng);
        for (uint32_t i = 0; i < n_sides; ++i) {
            Domain* a = &domains[pick(rng)];
            uint32_t t = twin_kind(rng);
            Domain* b = t < lone_sides ? nullptr : t == lone_sides ? a : &domains[pick(rng)];
            list.push_back(side_of(a, b, random_ideal(rng)));
            a->side_count += 1;
            if (b) b->side_count += 1;
        }
        if (trial % 4 == 0)
            for (uint32_t d = 0; d < n_domains; ++d)
                domains[d].side_count += std::uniform_int_distribution<int>(-1, 1)(rng);

        std::vector<int32_t> expected;
        ASSERT_EQ(depth_first_counts(list, 1000000, expected), Trial::Found) << "trial " << trial;
        assign_counts(list);
        for (std::size_t k = 0; k < list.size(); ++k)
            ASSERT_EQ(list[k]->count, expected[k]) << "trial " << trial << ", side " << k;
    }
}

// Sides outside the node pools, for lists longer than the pool holds.
struct LooseSides {
    explicit LooseSides(std::size_t n) { store.reserve(n); }
    ContourSide* add(Domain* a, Domain* b, double ideal) {
        store.push_back(ContourSide{});
        store.back().domain = a;
        store.back().twin_domain = b;
        store.back().ideal_count = ideal;
        list.push_back(&store.back());
        return list.back();
    }
    std::vector<ContourSide> store;
    std::vector<ContourSide*> list;
};

// A ring of domains, each sharing one side with the next, whose last side
// is the only one that can make the first loop even: the depth-first
// search tried every combination of the sides in between.
TEST_F(ParitySearchTest, LateConflictOnALongRingIsSolvedAtOnce) {
    const uint32_t n = 100000;
    Domain* domains = new_domains(n);
    LooseSides sides(3 * n);
    for (uint32_t i = 0; i < n; ++i) domains[i].side_count = 3;
    domains[0].side_count = 4;
    sides.add(&domains[0], nullptr, 1.0);
    for (uint32_t i = 0; i < n; ++i) sides.add(&domains[i], &domains[(i + 1) % n], 1.0);
    for (uint32_t i = 0; i < n; ++i) sides.add(&domains[i], nullptr, 0.9);
    const std::vector<ContourSide*>& list = sides.list;
    assign_counts(list);
    std::vector<int64_t> total(n, 0);
    for (ContourSide* s : list) {
        total[s->domain - domains] += s->count;
        if (s->twin_domain) total[s->twin_domain - domains] += s->count;
    }
    for (uint32_t i = 0; i < n; ++i) ASSERT_EQ(total[i] % 2, 0) << "domain " << i;
}

// A ring of domains with no side to the outside, each with a side shared
// with itself, one ring side asking for two elements: that side is the
// one of the ring that closes it, so it keeps its first choice and every
// other ring side takes its second.
TEST_F(ParitySearchTest, TheSideThatClosesARingKeepsItsFirstChoice) {
    const uint32_t n = 100001;
    Domain* domains = new_domains(n);
    LooseSides sides(2 * n);
    for (uint32_t i = 0; i < n; ++i) domains[i].side_count = 4;
    for (uint32_t i = 0; i < n; ++i) sides.add(&domains[i], &domains[i], 0.9);
    for (uint32_t i = 0; i < n; ++i) sides.add(&domains[i], &domains[(i + 1) % n], i == 0 ? 1.6 : 1.0);
    const std::vector<ContourSide*>& list = sides.list;
    assign_counts(list);
    for (uint32_t i = 0; i < n; ++i) {
        ASSERT_EQ(list[i]->count, 1);
        ASSERT_EQ(list[n + i]->count, 2);
    }
}

}  // namespace
