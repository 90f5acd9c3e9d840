// ElementList: the elements that use a node.
#pragma once
#include <cstdint>

struct Element;

// The elements that use a node, in the order they were attached. Holds the
// first entries inline and grows on the heap without a valence limit. The
// count lives in Node::element_count, and the heap block's capacity is what
// the allocator reports for it; this only stores the references, in as few
// bytes as a node can give. Zero-filled memory is a valid empty list.
class ElementList {
public:
    static constexpr uint32_t INLINE = 6;

    Element*& operator[](int32_t i) { return heap_ ? heap_[i] : inline_[i]; }
    Element* operator[](int32_t i) const { return heap_ ? heap_[i] : inline_[i]; }

    // Stores e at position count (the caller raises its count).
    void put(int32_t count, Element* e);
    // Removes position i of a list of count entries, moving later ones down.
    void remove_at(int32_t count, int32_t i);
    // Frees the heap storage; the list must not be used afterwards.
    void release();

private:
    Element* inline_[INLINE];
    Element** heap_;
};
