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
// A failed write ends the program once the workers have stopped.
template <typename Pool, typename Keep, typename Row>
void put_rows(OutputFile& f, const Pool& pool, Keep&& keep, Row&& row, bool apart) {
    constexpr int32_t BLOCK = 8192;
    constexpr int BLOCKS_PER_WORKER = 2;
    const int workers = worker_count();
    const int32_t count = pool.count();
    if (workers == 1 || !apart || count < 2 * BLOCK) {
        pool.for_each([&](auto& record) {
            if (keep(record)) row(f, record);
        });
        return;
    }
    // While the workers format one wave of blocks, worker 0 first writes the
    // wave before it, so that writing overlaps formatting.
    std::vector<TextBlock> formatting(static_cast<size_t>(workers) * BLOCKS_PER_WORKER);
    std::vector<TextBlock> formatted(formatting.size());
    const auto write = [&f](const std::vector<TextBlock>& blocks) {
        for (const TextBlock& text : blocks) f.put(text.view());
    };
    f.keep_failures(true);
    const int32_t wave = static_cast<int32_t>(formatting.size()) * BLOCK;
    for (int32_t first = 0; first < count; first += wave) {
        std::atomic<size_t> next{0};
        run_on_workers([&](int w) {
            if (w == 0 && first > 0) write(formatted);
            for (size_t b; (b = next.fetch_add(1, std::memory_order_relaxed)) < formatting.size();) {
                TextBlock& text = formatting[b];
                text.clear();
                const int32_t from = std::min<int64_t>(count, first + int64_t(b) * BLOCK);
                const int32_t to = std::min<int64_t>(count, int64_t(from) + BLOCK);
                pool.for_each_in(from, to, [&](auto& record) {
                    if (keep(record)) row(text, record);
                });
            }
        });
        formatting.swap(formatted);
    }
    f.keep_failures(false);
    write(formatted);
}
