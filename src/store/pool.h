// Pool: append-only records in chunks, which another pool can adopt.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstddef>
#include <functional>
#include <vector>

#include "base/assertion.h"
#include "store/chunk_memory.h"

// Append-only pool of zero-filled records in chunks of CHUNK records. A
// record never moves once handed out; records are given back only by
// truncate and reset. A pool may also take over the chunks of another
// (adopt), whose records then follow its own; chunks are then no longer all
// full, and finding a record by index takes a search over the chunks.
template <typename T, int32_t CHUNK, int32_t MAX_CHUNKS, Message FULL_MESSAGE>
class Pool {
public:
    static constexpr int32_t chunk_size = CHUNK;
    // Records a pool holds at most.
    static constexpr int32_t capacity = CHUNK * MAX_CHUNKS;
    static constexpr std::size_t CHUNK_BYTES = std::size_t{CHUNK} * sizeof(T);

    Pool() = default;
    // A pool whose first record has index base, for records made apart from
    // the program's pool and adopted by it later.
    explicit Pool(int32_t base) : base_(base) {}
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // Hands out the next zero-filled record; reports FULL_MESSAGE when the
    // pool holds capacity records, message 1 when a chunk cannot be allocated.
    T* take() {
        if (count() >= capacity) report_error(FULL_MESSAGE);
        if (fill_ == CHUNK) {
            void* memory = map_chunk(CHUNK_BYTES);
            if (!memory) report_error(Message::AllocationFailed);
            chunks_.push_back(static_cast<T*>(memory));
            starts_.push_back(counter_);
            fill_ = 0;
            index_chunks();
        }
        counter_ += 1;
        return &chunks_.back()[fill_++];
    }

    // Index of the record take() hands out next: records handed out so far,
    // plus the base.
    int32_t count() const { return base_ + counter_; }
    // Index of the first record.
    int32_t base() const { return base_; }
    // The record at pool index i (base <= i < count()).
    T& at(int32_t i) const {
        KIROM_ASSERT(i >= base_ && i < count());
        const int32_t local = i - base_;
        if (uniform_) return chunks_[local / CHUNK][local % CHUNK];
        const size_t c = chunk_of(local);
        return chunks_[c][local - starts_[c]];
    }

    // Pool index of a record this pool handed out, or -1.
    int32_t index_of(const T* record) const {
        IndexHint hint;
        return index_of(record, hint);
    }
    // The records of the chunk where index_of last found one.
    struct IndexHint {
        const T* begin = nullptr;
        const T* end = nullptr;
        int32_t first = 0;  // pool index of begin
    };
    // The same, looking first in the hint's chunk, which it then names.
    int32_t index_of(const T* record, IndexHint& hint) const {
        if (!std::less<>{}(record, hint.begin) && std::less<>{}(record, hint.end))
            return hint.first + static_cast<int32_t>(record - hint.begin);
        auto it = std::upper_bound(by_address_.begin(), by_address_.end(), record,
                                   [](const T* r, const T* chunk) { return std::less<>{}(r, chunk); });
        if (it == by_address_.begin()) return -1;
        const T* chunk = *std::prev(it);
        if (!std::less<>{}(record, chunk + CHUNK)) return -1;
        const size_t c = chunk_number_[static_cast<size_t>(std::prev(it) - by_address_.begin())];
        const int32_t local = starts_[c] + static_cast<int32_t>(record - chunk);
        const int32_t end = c + 1 < starts_.size() ? starts_[c + 1] : counter_;
        if (local >= end) return -1;
        hint = {chunk, chunk + (end - starts_[c]), base_ + starts_[c]};
        return base_ + local;
    }

    // Visits every record in pool order, chunk by chunk.
    template <typename F>
    void for_each(F&& visit) const {
        for_each_in(base_, count(), visit);
    }

    // Visits the records of pool indices first .. last - 1 in pool order.
    template <typename F>
    void for_each_in(int32_t first, int32_t last, F&& visit) const {
        if (first >= last) return;
        int32_t local = first - base_;
        const int32_t end = last - base_;
        for (size_t c = chunk_of(local); local < end; ++c) {
            const int32_t chunk_end = std::min(end, c + 1 < chunks_.size() ? starts_[c + 1] : counter_);
            T* chunk = chunks_[c];
            for (int32_t k = local - starts_[c]; local < chunk_end; ++local, ++k) visit(chunk[k]);
        }
    }

    // Gives back the records from pool index count on (base <= count <=
    // count()), zero-filled again, so the next take() hands out index count.
    void truncate(int32_t count) {
        KIROM_ASSERT(count >= base_ && count <= this->count());
        const int32_t local = count - base_;
        if (local == 0) {
            reset();
            return;
        }
        for (int32_t i = count; i < this->count(); ++i) at(i) = T{};
        const size_t keep = chunk_of(local - 1);
        for (size_t c = keep + 1; c < chunks_.size(); ++c) unmap_chunk(chunks_[c], CHUNK_BYTES);
        chunks_.resize(keep + 1);
        starts_.resize(keep + 1);
        index_chunks();
        fill_ = local - starts_[keep];
        counter_ = local;
    }

    // Takes over every record of other after its own ones, in other's order;
    // other is left empty. The records keep their places in memory.
    void adopt(Pool& other) {
        if (other.counter_ == 0) return;
        uniform_ = uniform_ && fill_ == CHUNK && other.uniform_;
        for (size_t c = 0; c < other.chunks_.size(); ++c) {
            chunks_.push_back(other.chunks_[c]);
            starts_.push_back(counter_ + other.starts_[c]);
        }
        counter_ += other.counter_;
        fill_ = other.fill_;
        other.chunks_.clear();
        other.starts_.clear();
        other.index_chunks();
        index_chunks();
        other.counter_ = 0;
        other.fill_ = CHUNK;
        other.uniform_ = true;
    }

    // Frees every chunk; records handed out before become invalid.
    void reset() {
        for (T* chunk : chunks_) unmap_chunk(chunk, CHUNK_BYTES);
        chunks_.clear();
        starts_.clear();
        index_chunks();
        fill_ = CHUNK;
        counter_ = 0;
        uniform_ = true;
    }

private:
    // Sorts the chunks by address for index_of, after every change of them.
    void index_chunks() {
        std::vector<size_t> order(chunks_.size());
        for (size_t c = 0; c < order.size(); ++c) order[c] = c;
        std::sort(order.begin(), order.end(),
                  [&](size_t a, size_t b) { return std::less<>{}(chunks_[a], chunks_[b]); });
        by_address_.clear();
        for (size_t c : order) by_address_.push_back(chunks_[c]);
        chunk_number_ = std::move(order);
    }

    // The chunk holding local index i (0 <= i < counter_).
    size_t chunk_of(int32_t i) const {
        if (uniform_) return static_cast<size_t>(i / CHUNK);
        return static_cast<size_t>(std::upper_bound(starts_.begin(), starts_.end(), i) - starts_.begin() - 1);
    }

    std::vector<T*> chunks_;
    std::vector<int32_t> starts_;  // local index of each chunk's first record
    int32_t base_ = 0;
    int32_t fill_ = CHUNK;  // records used in the last chunk
    int32_t counter_ = 0;
    bool uniform_ = true;  // every chunk but the last is full
    // The chunks sorted by address, and each one's place in chunks_.
    std::vector<const T*> by_address_;
    std::vector<size_t> chunk_number_;
};
