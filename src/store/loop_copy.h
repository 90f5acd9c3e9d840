// LoopCopy: a loop's nodes as they were, to put back after meshing apart fails.
#pragma once
#include <vector>

#include "store/records.h"

// A loop's node records and the elements their lists held, taken before work
// done apart changes them, so that the loop can be given back as it was.
struct LoopCopy {
    std::vector<Node*> nodes;
    std::vector<Node> records;
    std::vector<std::vector<Element*>> lists;

    explicit LoopCopy(Node* first);
    // Puts every record and list back; storage the lists grew since is freed.
    void restore() const;
};
