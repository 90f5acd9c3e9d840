// Domains meshed on the workers into pools of their own, committed in order.
#include "run/domain_tasks.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "base/console.h"
#include "base/hooks.h"
#include "base/stage_slots.h"
#include "base/job_queue.h"
#include "base/run_progress.h"
#include "base/workers.h"
#include "draw/graphics.h"
#include "mesh/mesh_reflex.h"
#include "mesh/mesh_std.h"
#include "mesh/split_fork.h"
#include "run/driver.h"
#include "store/blocks.h"
#include "store/geometry_ops.h"
#include "store/loop_copy.h"
#include "store/meshing_pools.h"
#include "store/records_apart.h"
#include "store/submesh.h"

namespace {

struct DomainTask {
    RecordsApart records;
    std::unique_ptr<LoopCopy> loop;
    bool sound = false;

    void discard() {
        records.discard();
        if (loop) loop->restore();
    }
};

bool default_ops(const Domain& d) {
    const GeometryOps defaults = default_geometry_ops();
    return std::memcmp(&d.ops, &defaults, sizeof defaults) == 0;
}

}  // namespace

bool domains_mesh_alone(unsigned count) {
    // An installed backend sees what meshing draws, in the order it is drawn
    // (mirrored elements also under NoDraw). Without one drawing reaches
    // nobody, whatever the drawing switch says.
    if (graphics_installed() || submesh.triangle_count > 0) return false;
    const StageSlots& s = stage_slots;
    const bool meshers = (s.mesh_loop == convex_entry || s.mesh_loop == convex_entry_no_symmetry) &&
                         (s.mesh_loop_reflex == reflex_entry || s.mesh_loop_reflex == reflex_entry_no_symmetry);
    if (!meshers || s.spare_after_mesh != do_nothing_for_domain || s.spare_before_post_hooks != do_nothing_for_domain ||
        !domain_hooks_empty())
        return false;
    for (unsigned i = 0; i < count; ++i)
        if (!domain_table[i].first || !default_ops(domain_table[i])) return false;
    return true;
}

namespace {

// A worker may take a domain while it waits in the meshing of another, so
// the pools and the console are put back as they were, not reset.
void mesh_on_worker(DomainTask& task, Domain& d, int32_t node_base, int32_t element_base, bool forks) {
    task.loop = std::make_unique<LoopCopy>(d.first);
    task.records.open(node_base, element_base);
    const MeshingPools pools = task.records.meshing();
    const MeshingPools* outer_pools = meshing_pools_of_this_thread();
    const bool closed = console_closed_on_this_thread();
    set_meshing_pools(&pools);
    close_console_on_this_thread(true);
    try {
        if (forks)
            run_with_forks([&d] { mesh_domain(d); }, false);
        else
            mesh_domain(d);
        task.sound = true;
    } catch (...) {
        // Meshed again in turn, which gives the run's own message or stop.
        task.sound = false;
    }
    close_console_on_this_thread(closed);
    set_meshing_pools(outer_pools);
}

}  // namespace

unsigned mesh_domains_apart(unsigned count) {
    if (count < 2 || worker_count() < 2 || !domains_mesh_alone(count)) return 0;
    use_domain_ops(domain_table[0]);
    const int32_t node_base = node_pool.count();
    const int32_t element_base = element_pool.count();
    std::vector<DomainTask> tasks(count);
    // With as many domains as workers, forks would only cost memory.
    const bool forks = count < static_cast<unsigned>(worker_count());
    // One job a domain, queued before the front parts their forks queue.
    run_with_jobs([&] {
        std::atomic<unsigned> meshed{0};
        for (unsigned k = 0; k < count; ++k)
            queue_job([&, k] {
                mesh_on_worker(tasks[k], domain_table[k], node_base, element_base, forks);
                progress_domain_done();
                meshed.fetch_add(1, std::memory_order_release);
            });
        work_until([&] { return meshed.load(std::memory_order_acquire) == count; });
    });
    unsigned committed = 0;
    while (committed < count && tasks[committed].sound && tasks[committed].records.fit(node_pool, element_pool)) {
        use_domain_ops(domain_table[committed]);
        tasks[committed].records.commit(node_pool, element_pool, split_ranges, [](Node&) {}, [](Element&) {});
        committed += 1;
    }
    // Later loops first: a domain's loop nodes belong to it alone, so the
    // order only matters for clarity.
    for (unsigned k = count; k-- > committed;) tasks[k].discard();
    return committed;
}
