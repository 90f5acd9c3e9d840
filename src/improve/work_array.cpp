// WorkArray: allocation and release.
#include "improve/work_array.h"

#include <cstdlib>

#include "base/error.h"

WorkArray::WorkArray(size_t n) {
    // One entry at least, so an empty mesh is not mistaken for a failure.
    items_ = static_cast<int32_t*>(std::calloc(n > 0 ? n : 1, sizeof(int32_t)));
    if (!items_) report_error(Message::AllocationFailed);
}

WorkArray::~WorkArray() { std::free(items_); }
