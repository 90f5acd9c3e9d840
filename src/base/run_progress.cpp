#include "base/run_progress.h"

#include <atomic>

namespace {

// Each figure on its own: a reader may see a stage a moment before its
// counts, which a display redrawn ten times a second never shows.
std::atomic<const char*> stage{nullptr};
std::atomic<uint32_t> domains_done{0};
std::atomic<uint32_t> domains{0};
std::atomic<uint64_t> elements{0};

}  // namespace

void progress_stage(const char* name) { stage.store(name, std::memory_order_relaxed); }

void progress_domains(uint32_t count) { domains.store(count, std::memory_order_relaxed); }

void progress_domain_done() { domains_done.fetch_add(1, std::memory_order_relaxed); }

void progress_domains_done(uint32_t done) { domains_done.store(done, std::memory_order_relaxed); }

void progress_elements(uint64_t count) { elements.store(count, std::memory_order_relaxed); }

ProgressFigures read_progress() {
    return {stage.load(std::memory_order_relaxed), domains_done.load(std::memory_order_relaxed),
            domains.load(std::memory_order_relaxed), elements.load(std::memory_order_relaxed)};
}

void reset_progress() {
    stage.store(nullptr, std::memory_order_relaxed);
    domains_done.store(0, std::memory_order_relaxed);
    domains.store(0, std::memory_order_relaxed);
    elements.store(0, std::memory_order_relaxed);
}
