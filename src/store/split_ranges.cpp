// The split ranges kept while meshing.
#include "store/split_ranges.h"

#include "store/meshing_pools.h"

std::vector<SplitRange> split_ranges;

size_t open_split_range(int32_t start) {
    std::vector<SplitRange>& ranges = meshing_split_ranges();
    ranges.push_back({start, -1});
    return ranges.size() - 1;
}

void close_split_range(size_t position, int32_t end) {
    std::vector<SplitRange>& ranges = meshing_split_ranges();
    if (end - ranges[position].start < SPLIT_RANGE_MIN_NODES) {
        ranges.resize(position);
        return;
    }
    ranges[position].end = end;
}

void drop_split_ranges_from(int32_t count) {
    while (!split_ranges.empty() && split_ranges.back().start >= count) split_ranges.pop_back();
    for (SplitRange& r : split_ranges)
        if (r.end > count) r.end = -1;
}

void reset_split_ranges() { split_ranges.clear(); }
