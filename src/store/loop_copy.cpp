// LoopCopy: taking and putting back a loop's records.
#include "store/loop_copy.h"

#include <cstring>

// Walks the next links from first until they come round to it, saving each node's record and,
// separately, its element pointers. The ring must close on first.
LoopCopy::LoopCopy(Node* first) {
    Node* p = first;
    do {
        nodes.push_back(p);
        records.push_back(*p);
        std::vector<Element*> list;
        for (int32_t i = 0; i < p->element_count; ++i) list.push_back(p->elements[i]);
        lists.push_back(std::move(list));
        p = p->next;
    } while (p != first);
}

void LoopCopy::restore() const {
    for (size_t i = 0; i < nodes.size(); ++i) {
        Node& n = *nodes[i];
        n.elements.release();
        n = records[i];
        // Clears the list state copied from the record without freeing it, so put fills a fresh
        // list.
        std::memset(static_cast<void*>(&n.elements), 0, sizeof n.elements);
        for (int32_t k = 0; k < static_cast<int32_t>(lists[i].size()); ++k) n.elements.put(k, lists[i][k]);
    }
}
