// The temporary files of outputs still being written.
#include "base/unfinished_files.h"

#include <algorithm>
#include <cstdio>
#include <vector>

// Holds the names of temporary files between note and forget; whatever is still listed at a stop
// is deleted.
static std::vector<std::string> unfinished;

void note_unfinished_file(const std::string& temp_name) { unfinished.push_back(temp_name); }

void forget_unfinished_file(const std::string& temp_name) {
    auto at = std::find(unfinished.begin(), unfinished.end(), temp_name);
    // An unknown name is ignored, and of equal names only the first goes.
    if (at != unfinished.end()) unfinished.erase(at);
}

void remove_unfinished_files() {
    for (const std::string& name : unfinished) std::remove(name.c_str());
    unfinished.clear();
}
