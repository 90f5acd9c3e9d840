// The domain table.
#include "store/blocks.h"

#include <cstdlib>

#include "base/error.h"

DomainTable domain_table;

// One allocation per call: the contour reader asks for one domain at a time.
static std::vector<Domain*> domain_blocks;

Domain* new_domains(uint32_t n) {
    if (n == 0) return nullptr;
    void* memory = std::calloc(n, sizeof(Domain));
    if (!memory) report_error(Message::AllocationFailed);
    auto* block = static_cast<Domain*>(memory);
    domain_blocks.push_back(block);
    for (uint32_t i = 0; i < n; ++i) {
        domain_table.entries.push_back(&block[i]);
        // The entry is pushed before the count is read, so numbers start at 1 and 0 stays free for
        // nodes without a domain.
        block[i].number = domain_count();
    }
    return block;
}

uint32_t domain_count() { return domain_table.count(); }

void use_domain_ops(const Domain& d) { current_ops = d.ops; }

void reset_domains() {
    // The side arrays go first, because the Domain records that point to them lie inside the
    // blocks freed next.
    for (Domain* d : domain_table.entries) std::free(d->sides);
    for (Domain* block : domain_blocks) std::free(block);
    domain_blocks.clear();
    domain_table.entries.clear();
}
