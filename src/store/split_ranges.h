// SplitRange: pool ranges of the larger split lines.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Node pool ranges of the larger split lines, kept for the smoothing's
// schedule: from the split line's first own node to the last node made while
// its two parts were meshed. Records are in the order their lines were
// placed, so an enclosing split comes before the splits made inside it and
// ranges nest.
struct SplitRange {
    int32_t start;
    int32_t end;  // -1 while the parts are being meshed
    bool operator==(const SplitRange&) const = default;
};

extern std::vector<SplitRange> split_ranges;

// Ranges of fewer nodes than this are not kept.
inline constexpr int32_t SPLIT_RANGE_MIN_NODES = 1024;

// In the meshing pools' split ranges (store/meshing_pools.h): opens the
// record of a split line whose nodes start at pool index start;
// returns its position for close_split_range.
size_t open_split_range(int32_t start);
// Closes it at pool index end: dropped when the range is small (the records
// made inside it are smaller still, so already dropped).
void close_split_range(size_t position, int32_t end);

// For the nodes from pool index image_first on, made as images of the count
// nodes from first on in the same order: records the range of the images and
// the image of every record among the originals.
void mirror_split_ranges(int32_t first, int32_t image_first, int32_t count);

// Forgets the records that reach pool index count or beyond (the pool is cut
// back to count).
void drop_split_ranges_from(int32_t count);

void reset_split_ranges();
