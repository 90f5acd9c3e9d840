// Domains meshed on the workers into pools of their own, committed in order.
#include "run/domain_tasks.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

#include "base/console.h"
#include "base/job_queue.h"
#include "base/run_progress.h"
#include "base/run_shape.h"
#include "base/workers.h"
#include "draw/graphics.h"
#include "mesh/split_fork.h"
#include "run/driver.h"
#include "store/blocks.h"
#include "store/loop_copy.h"
#include "store/meshing_pools.h"
#include "store/records_apart.h"

namespace {

// Where the records of a batch stood after each of its domains.
struct Mark {
    int32_t nodes;
    int32_t elements;
    std::size_t ranges;
};

// Consecutive domains meshed one after the other on one worker into pools
// of their own; meshing stops at the first domain that fails.
struct Batch {
    unsigned first = 0;
    unsigned end = 0;
    RecordsApart records;
    std::vector<LoopCopy> loops;  // of each domain meshed, as it was
    std::vector<Mark> marks;      // after each domain meshed soundly

    // Keeps the first `kept` domains' records and gives every other domain
    // meshed its loop back.
    void keep(unsigned kept) {
        if (kept == 0) records.discard();
        else records.truncate(marks[kept - 1].nodes, marks[kept - 1].elements, marks[kept - 1].ranges);
        for (std::size_t k = loops.size(); k-- > kept;) loops[k].restore();
    }
};

}  // namespace

bool domains_mesh_alone(unsigned count) {
    // An installed backend sees what meshing draws, in the order it is drawn
    // (mirrored elements also under NoDraw). Without one drawing reaches
    // nobody, whatever the drawing switch says.
    if (graphics_installed()) return false;
    // Meshing apart runs the meshers alone, which then touch only the
    // domain's loop and what they make.
    const RunShape& r = run_shape;
    if (r.submesh || r.meshers == Meshers::Replaced || r.domain_stages || r.replaced_operations != 0) return false;
    for (unsigned i = 0; i < count; ++i)
        if (!domain_table[i].first) return false;
    return true;
}

namespace {

// A batch's domains are to carry at least this much work (an estimate of
// their elements), so that the hand-over and the commit cost little
// beside the meshing; and the batches at most this many per worker, so
// that the workers finish close together.
constexpr double BATCH_ELEMENTS = 4096;
constexpr unsigned BATCHES_PER_WORKER = 8;

// About as many elements as a compact domain with this loop gets.
double work_of(const Domain& d) {
    double n = 0;
    const Node* p = d.first;
    do {
        n += 1;
        p = p->next;
    } while (p != d.first);
    return n * n / 16;
}

// Consecutive domains cut into batches of about equal work, none below
// BATCH_ELEMENTS unless it is the last.
std::vector<Batch> batches_of(unsigned count, int workers) {
    std::vector<double> work(count);
    double total = 0;
    for (unsigned k = 0; k < count; ++k) total += work[k] = work_of(domain_table[k]);
    const double share = std::max(BATCH_ELEMENTS, total / (double(workers) * BATCHES_PER_WORKER));
    std::vector<Batch> batches;
    double held = 0;
    for (unsigned k = 0; k < count; ++k) {
        if (batches.empty() || held >= share) {
            batches.emplace_back();
            batches.back().first = k;
            held = 0;
        }
        batches.back().end = k + 1;
        held += work[k];
    }
    return batches;
}

// A worker may take a batch while it waits in the meshing of another, so
// the pools and the console are put back as they were, not reset.
void mesh_on_worker(Batch& batch, int32_t node_base, int32_t element_base, bool forks) {
    batch.records.open(node_base, element_base);
    const MeshingPools pools = batch.records.meshing();
    const MeshingPools* outer_pools = meshing_pools_of_this_thread();
    const bool closed = console_closed_on_this_thread();
    set_meshing_pools(&pools);
    close_console_on_this_thread(true);
    batch.loops.reserve(batch.end - batch.first);
    for (unsigned k = batch.first; k < batch.end; ++k) {
        Domain& d = domain_table[k];
        batch.loops.emplace_back(d.first);
        try {
            if (forks)
                run_with_forks([&d] { mesh_domain(d); }, false);
            else
                mesh_domain(d);
        } catch (...) {
            // Meshed again in turn, which gives the run's own message or stop.
            break;
        }
        const RecordsApart& r = batch.records;
        batch.marks.push_back({r.nodes->count(), r.elements->count(), r.ranges.size()});
        progress_domain_done();
    }
    close_console_on_this_thread(closed);
    set_meshing_pools(outer_pools);
}

// How many of the batch's sound domains fit after what the pools hold.
unsigned fitting(const Batch& batch) {
    unsigned kept = 0;
    while (kept < batch.marks.size() &&
           batch.records.fit(node_pool, element_pool, batch.marks[kept].nodes, batch.marks[kept].elements))
        kept += 1;
    return kept;
}

}  // namespace

unsigned mesh_domains_apart(unsigned count) {
    if (count < 2 || worker_count() < 2 || !domains_mesh_alone(count)) return 0;
    std::vector<Batch> batches = batches_of(count, worker_count());
    if (batches.size() < 2) return 0;
    use_domain_ops(domain_table[0]);
    const int32_t node_base = node_pool.count();
    const int32_t element_base = element_pool.count();
    // With as many domains as workers, forks would only cost memory.
    const bool forks = count < static_cast<unsigned>(worker_count());
    // One job a batch, queued before the front parts their forks queue.
    run_with_jobs([&] {
        std::atomic<std::size_t> meshed{0};
        for (Batch& b : batches)
            queue_job([&] {
                mesh_on_worker(b, node_base, element_base, forks);
                meshed.fetch_add(1, std::memory_order_release);
            });
        work_until([&] { return meshed.load(std::memory_order_acquire) == batches.size(); });
    });
    unsigned committed = 0;
    std::size_t b = 0;
    for (; b < batches.size(); ++b) {
        Batch& batch = batches[b];
        const unsigned kept = fitting(batch);
        batch.keep(kept);
        if (kept > 0) {
            use_domain_ops(domain_table[batch.first + kept - 1]);
            batch.records.commit(node_pool, element_pool, split_ranges, [](Node&) {}, [](Element&) {});
        }
        committed += kept;
        if (kept < batch.end - batch.first) break;
    }
    // Later loops first: a domain's loop nodes belong to it alone, so the
    // order only matters for clarity.
    for (std::size_t k = batches.size(); k-- > b + 1;) batches[k].keep(0);
    return committed;
}
