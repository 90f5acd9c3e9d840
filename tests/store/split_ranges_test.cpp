// Split ranges kept while meshing: small ones dropped, mirrored ones copied.
#include "store/split_ranges.h"

#include <vector>

#include "test_support.h"

using SplitRanges = KiromTest;

TEST_F(SplitRanges, SmallRangesAreDroppedWithWhatTheyHold) {
    const size_t outer = open_split_range(0);
    const size_t big = open_split_range(10);
    const size_t small = open_split_range(20);
    close_split_range(small, 20 + SPLIT_RANGE_MIN_NODES - 1);
    close_split_range(big, 10 + SPLIT_RANGE_MIN_NODES);
    const size_t tiny = open_split_range(5000);
    close_split_range(tiny, 5001);
    close_split_range(outer, 6000);
    EXPECT_EQ(split_ranges, (std::vector<SplitRange>{{0, 6000}, {10, 10 + SPLIT_RANGE_MIN_NODES}}));
}

TEST_F(SplitRanges, ImagesGetTheRangesOfTheirOriginals) {
    // An open enclosing split, then two ranges among the 2000 originals from
    // 100 on and one that reaches past them.
    split_ranges = {{0, -1}, {100, 2100}, {150, 1400}, {1500, 4000}};
    mirror_split_ranges(100, 4000, 2000);
    EXPECT_EQ(split_ranges, (std::vector<SplitRange>{{0, -1},
                                                     {100, 2100},
                                                     {150, 1400},
                                                     {1500, 4000},
                                                     {4000, 6000},
                                                     {4000, 6000},
                                                     {4050, 5300}}));
    // Too few images for a range of their own: nothing is recorded.
    mirror_split_ranges(100, 7000, SPLIT_RANGE_MIN_NODES - 1);
    EXPECT_EQ(split_ranges.size(), 7u);
}
