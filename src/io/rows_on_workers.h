// put_rows: file rows formatted in blocks on the workers, written in order.
#pragma once
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#include "base/workers.h"
#include "io/output_file.h"
#include "io/text_block.h"

// Writes row(out, record) into f for every record of the pool that keep
// accepts, in pool order. With several workers and `apart` (row may run on
// any thread) the workers format blocks of records into memory, a few
// blocks each at a time, and the blocks are written in order: the same text.
template <typename Pool, typename Keep, typename Row>
void put_rows(OutputFile& f, const Pool& pool, Keep&& keep, Row&& row, bool apart) {
    constexpr int32_t BLOCK = 8192;
    constexpr int BLOCKS_PER_WORKER = 4;
    const int workers = worker_count();
    const int32_t count = pool.count();
    if (workers == 1 || !apart || count < 2 * BLOCK) {
        pool.for_each([&](auto& record) {
            if (keep(record)) row(f, record);
        });
        return;
    }
    std::vector<TextBlock> blocks(static_cast<size_t>(workers) * BLOCKS_PER_WORKER);
    const int32_t wave = static_cast<int32_t>(blocks.size()) * BLOCK;
    for (int32_t first = 0; first < count; first += wave) {
        std::atomic<size_t> next{0};
        run_on_workers([&](int) {
            for (size_t b; (b = next.fetch_add(1, std::memory_order_relaxed)) < blocks.size();) {
                TextBlock& text = blocks[b];
                text.clear();
                const int32_t from = std::min<int64_t>(count, first + int64_t(b) * BLOCK);
                const int32_t to = std::min<int64_t>(count, int64_t(from) + BLOCK);
                pool.for_each_in(from, to, [&](auto& record) {
                    if (keep(record)) row(text, record);
                });
            }
        });
        for (const TextBlock& text : blocks) f.put(text.view());
    }
}
