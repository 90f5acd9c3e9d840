// Chunk memory: zero-filled pages straight from the system.
#include "store/chunk_memory.h"

#include <sys/mman.h>

void* map_chunk(std::size_t bytes) {
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return memory == MAP_FAILED ? nullptr : memory;
}

void unmap_chunk(void* chunk, std::size_t bytes) { munmap(chunk, bytes); }
