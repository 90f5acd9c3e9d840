// Pool: append-only records in fixed-size chunks.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "base/assertion.h"

// Append-only pool of zero-filled records in fixed-size chunks. A record
// never moves once handed out; records are given back only by truncate and
// reset.
template <typename T, int32_t CHUNK, int32_t MAX_CHUNKS, Message FULL_MESSAGE>
class Pool {
public:
    static constexpr int32_t chunk_size = CHUNK;

    // Hands out the next zero-filled record; reports FULL_MESSAGE when every
    // chunk is used, message 1 when a chunk cannot be allocated.
    T* take() {
        if (fill_ == CHUNK) {
            if (chunk_index_ + 1 == MAX_CHUNKS) report_error(FULL_MESSAGE);
            void* memory = std::calloc(CHUNK, sizeof(T));
            if (!memory) report_error(Message::AllocationFailed);
            chunk_index_ += 1;
            chunks_[chunk_index_] = static_cast<T*>(memory);
            fill_ = 0;
        }
        counter_ += 1;
        return &chunks_[chunk_index_][fill_++];
    }

    // Records handed out so far.
    int32_t count() const { return counter_; }
    // The record at pool index i (0 <= i < count()).
    T& at(int32_t i) const {
        KIROM_ASSERT(i >= 0 && i < counter_);
        return chunks_[i / CHUNK][i % CHUNK];
    }

    // Pool index of a record this pool handed out, or -1.
    int32_t index_of(const T* record) const {
        for (int32_t c = 0; c <= chunk_index_; ++c)
            if (std::less_equal<>{}(chunks_[c], record) && std::less<>{}(record, chunks_[c] + CHUNK))
                return c * CHUNK + static_cast<int32_t>(record - chunks_[c]);
        return -1;
    }

    // Visits every record in pool order, chunk by chunk.
    template <typename F>
    void for_each(F&& visit) const {
        int32_t left = counter_;
        for (int32_t c = 0; left > 0; ++c) {
            int32_t n = left < CHUNK ? left : CHUNK;
            T* chunk = chunks_[c];
            for (int32_t i = 0; i < n; ++i) visit(chunk[i]);
            left -= n;
        }
    }

    // Gives back the records from pool index count on (count <= count()),
    // zero-filled again, so the next take() hands out index count.
    void truncate(int32_t count) {
        KIROM_ASSERT(count >= 0 && count <= counter_);
        if (count == 0) {
            reset();
            return;
        }
        for (int32_t i = count; i < counter_; ++i) at(i) = T{};
        int32_t keep = (count - 1) / CHUNK;
        for (int32_t c = keep + 1; c <= chunk_index_; ++c) std::free(chunks_[c]);
        chunk_index_ = keep;
        fill_ = count - keep * CHUNK;
        counter_ = count;
    }

    // Frees every chunk; records handed out before become invalid.
    void reset() {
        for (int32_t c = 0; c <= chunk_index_; ++c) std::free(chunks_[c]);
        chunk_index_ = -1;
        fill_ = CHUNK;
        counter_ = 0;
    }

private:
    T* chunks_[MAX_CHUNKS] = {};
    int32_t chunk_index_ = -1;
    int32_t fill_ = CHUNK;
    int32_t counter_ = 0;
};
