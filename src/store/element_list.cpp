// ElementList: growth and removal.
#include "store/element_list.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>

#include "base/assertion.h"

void ElementList::put(int32_t count, Element* e) {
    KIROM_ASSERT(count >= 0);
    uint32_t n = static_cast<uint32_t>(count);
    const size_t capacity = heap_ ? malloc_usable_size(heap_) / sizeof(Element*) : INLINE;
    if (n >= capacity) {
        const size_t grown = 2 * size_t{n};
        auto** bigger = static_cast<Element**>(std::malloc(grown * sizeof(Element*)));
        if (!bigger) report_error(Message::AllocationFailed);
        std::memcpy(bigger, heap_ ? heap_ : inline_, n * sizeof(Element*));
        std::free(heap_);
        heap_ = bigger;
    }
    (*this)[count] = e;
}

// The vacated last slot keeps its old pointer, so the caller must lower its count.
void ElementList::remove_at(int32_t count, int32_t i) {
    KIROM_ASSERT(i >= 0 && i < count);
    for (int32_t j = i; j + 1 < count; ++j) (*this)[j] = (*this)[j + 1];
}

void ElementList::release() {
    std::free(heap_);
    heap_ = nullptr;
}
