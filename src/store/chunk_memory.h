// Chunk memory: zero-filled pages straight from the system.
#pragma once
#include <cstddef>

// Zero-filled memory of `bytes` bytes, or null. Every chunk is mapped on its
// own, so that freeing it gives its pages back and the next chunk is again
// untouched memory: only the pages a pool fills become resident. (The C
// allocator keeps large freed blocks and would clear them in full when it
// hands them out again.)
void* map_chunk(std::size_t bytes);
void unmap_chunk(void* chunk, std::size_t bytes);
