// The split ranges kept while meshing.
#include "store/split_ranges.h"

#include "store/meshing_pools.h"

// Keeps node index ranges in the order they were opened. A range is appended with end -1, and its
// position is later used to fill in the end or drop it. Opening, closing and mirroring work on
// meshing_split_ranges(), while dropping and resetting act on this vector directly.
std::vector<SplitRange> split_ranges;

size_t open_split_range(int32_t start) {
    std::vector<SplitRange>& ranges = meshing_split_ranges();
    ranges.push_back({start, -1});
    return ranges.size() - 1;
}

void close_split_range(size_t position, int32_t end) {
    std::vector<SplitRange>& ranges = meshing_split_ranges();
    if (end - ranges[position].start < SPLIT_RANGE_MIN_NODES) {
        // Cuts off this record and whatever was appended after it.
        ranges.resize(position);
        return;
    }
    ranges[position].end = end;
}

void mirror_split_ranges(int32_t first, int32_t image_first, int32_t count) {
    if (count < SPLIT_RANGE_MIN_NODES) return;
    std::vector<SplitRange>& ranges = meshing_split_ranges();
    size_t inside = ranges.size();
    while (inside > 0 && ranges[inside - 1].start >= first) inside -= 1;
    const size_t end = ranges.size();
    const int32_t shift = image_first - first;
    ranges.push_back({image_first, image_first + count});
    // With first 1000 and image_first 5000, a range 1200 to 2300 is copied as 5200 to 6300.
    for (size_t i = inside; i < end; ++i)
        if (ranges[i].end >= 0 && ranges[i].end <= first + count)
            ranges.push_back({ranges[i].start + shift, ranges[i].end + shift});
}

void drop_split_ranges_from(int32_t count) {
    while (!split_ranges.empty() && split_ranges.back().start >= count) split_ranges.pop_back();
    for (SplitRange& r : split_ranges)
        if (r.end > count) r.end = -1;
}

void reset_split_ranges() { split_ranges.clear(); }
