// WorkArray: a scratch array of one renumbering pass.
#pragma once
#include <cstddef>
#include <cstdint>

// A zero-filled array of 32-bit integers used during one renumbering pass and
// freed when it goes out of scope; message 1 when it cannot be allocated.
class WorkArray {
public:
    explicit WorkArray(size_t n);
    ~WorkArray();
    WorkArray(const WorkArray&) = delete;
    WorkArray& operator=(const WorkArray&) = delete;

    int32_t& operator[](size_t i) { return items_[i]; }
    int32_t* data() { return items_; }

private:
    int32_t* items_;
};
