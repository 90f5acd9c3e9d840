// Forks: a split loop's front part meshed on another worker.
#include "mesh/split_fork.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "base/console.h"
#include "base/job_queue.h"
#include "base/workers.h"
#include "store/elems.h"
#include "store/loop_copy.h"
#include "store/meshing_pools.h"
#include "store/nodes.h"
#include "store/records_apart.h"

namespace {

// Forks per domain at most: each adds a chunk to both pools.
constexpr int MAX_FORKS = 512;

enum ForkState : int { WAITING, STARTED, CANCELLED };

// Thrown where meshing with forks has failed somewhere.
struct ForkFailed {};

}  // namespace

struct ForkDomain;

struct Fork {
    ForkDomain* domain = nullptr;        // whose forks it is among
    std::vector<Node*> line;             // a, the split line's own nodes, b
    std::vector<const Node*> watched;    // line, sorted by address
    std::vector<Node> before;            // line's records as the back starts
    std::vector<Node*> front_part;       // the front part's nodes between b and a
    Watches front_watches;               // units the front part holds
    std::function<void(Node&, Node&)> mesh_front;
    std::atomic<int> pending{1};  // the back part's unit
    std::atomic<int> state{WAITING};
    std::atomic<bool> done{false};
    // The front part's records, and the stand-ins for line.
    RecordsApart front;
    std::vector<Node> standins;

    // Whether n is a watched node, or a stand-in (of a stand-in ...) of one.
    bool watches(const Node* n) const;
    Node* real_of(Node* p) const {
        if (standins.empty() || std::less<>{}(p, standins.data()) || !std::less<>{}(p, standins.data() + standins.size()))
            return p;
        return line[static_cast<size_t>(p - standins.data())];
    }
    void discard() {
        front.discard();
        for (Node& s : standins) s.elements.release();
    }
};

// The forks of one domain's meshing, kept until it has ended, and whether
// it has failed somewhere.
struct ForkDomain {
    std::atomic<bool> failed{false};
    std::atomic<int> made{0};
    std::mutex mutex;
    std::deque<Fork> forks;
};

namespace {

// The domain whose loop this thread meshes with forks, or null.
thread_local ForkDomain* here = nullptr;
int forks_in_domain = 0;
// Smaller loops are not worth a job and pools of their own.
uint32_t fork_min_nodes = DEFAULT_FORK_MIN_NODES;
// The units of the loop this thread meshes next.
thread_local Watches incoming;

// Stand-ins by the address of their fork's first one, and for each node
// with stand-ins, those in meshing, innermost last: the one that holds the
// node's degree and element list as they stand.
std::mutex standins_mutex;
std::map<const Node*, const Fork*, std::less<>> standin_forks;
std::map<const Node*, std::vector<const Node*>, std::less<>> live_standins;

// The node s stands for (under standins_mutex).
const Node* stood_for(const Node* s) {
    auto it = standin_forks.upper_bound(s);
    if (it == standin_forks.begin()) return nullptr;
    const Fork* f = std::prev(it)->second;
    if (!std::less<>{}(s, f->standins.data() + f->standins.size())) return nullptr;
    return f->line[static_cast<size_t>(s - f->standins.data())];
}

// Where n's degree and element list stand now: its innermost stand-in in
// meshing, which may stand for a stand-in in turn (under standins_mutex).
const Node& holder_of(const Node& n) {
    const Node* h = &n;
    for (auto it = live_standins.find(h); it != live_standins.end(); it = live_standins.find(h)) h = it->second.back();
    return *h;
}

}  // namespace

// Only n's own flags are read: n is a node of the loop being meshed here,
// while the nodes it stands for may be in meshing elsewhere.
bool Fork::watches(const Node* n) const {
    auto watched_here = [&](const Node* p) {
        return std::binary_search(watched.begin(), watched.end(), p, std::less<>{});
    };
    if (watched_here(n)) return true;
    if (!(n->flags & NODE_STANDIN)) return false;
    std::lock_guard<std::mutex> lock(standins_mutex);
    for (n = stood_for(n); n; n = stood_for(n))
        if (watched_here(n)) return true;
    return false;
}

namespace {

Fork& new_fork() {
    std::lock_guard<std::mutex> lock(here->mutex);
    Fork& f = here->forks.emplace_back();
    f.domain = here;
    return f;
}

void fail() { here->failed.store(true, std::memory_order_relaxed); }

void check_sound() {
    if (here->failed.load(std::memory_order_relaxed)) throw ForkFailed{};
}

bool same_bits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// Whether the back part has left the split-line nodes as the front assumed:
// every change but degrees, element lists and weights undone.
bool line_as_before(const Fork& f) {
    for (size_t i = 0; i < f.line.size(); ++i) {
        const Node& n = *f.line[i];
        const Node& b = f.before[i];
        if (!same_bits(n.x, b.x) || !same_bits(n.y, b.y) || n.prev != b.prev || n.next != b.next ||
            !same_bits(n.angle, b.angle) || !same_bits(n.area_term, b.area_term) || n.flags != b.flags)
            return false;
    }
    return true;
}

// Stand-ins for the split-line nodes: their records as the back started,
// linked to one another and marked, with the degrees and element lists the
// nodes have now (held by stand-ins of their own where forks inside the
// back part stand in for them).
void make_standins(Fork& f) {
    f.standins = f.before;
    const size_t last = f.line.size() - 1;
    std::lock_guard<std::mutex> lock(standins_mutex);
    for (size_t i = 0; i <= last; ++i) {
        Node& s = f.standins[i];
        const Node& n = holder_of(*f.line[i]);
        std::memset(static_cast<void*>(&s.elements), 0, sizeof s.elements);
        for (int32_t k = 0; k < n.element_count; ++k) s.elements.put(k, n.elements[k]);
        s.element_count = n.element_count;
        s.degree = n.degree;
        s.flags |= NODE_STANDIN;
        if (i > 0) s.prev = &f.standins[i - 1];
        if (i < last) s.next = &f.standins[i + 1];
        live_standins[f.line[i]].push_back(&s);
    }
    standin_forks[f.standins.data()] = &f;
    f.front_part.front()->prev = &f.standins.front();
    f.front_part.back()->next = &f.standins.back();
}

// The front part, on whichever worker takes it.
void run_front(Fork& f) {
    ForkDomain* outer_domain = here;
    here = f.domain;
    const MeshingPools* outer = meshing_pools_of_this_thread();
    Watches outer_watches = std::move(incoming);
    const bool closed = console_closed_on_this_thread();
    close_console_on_this_thread(true);
    try {
        check_sound();
        const MeshingPools pools = f.front.meshing();
        set_meshing_pools(&pools);
        make_standins(f);
        incoming = f.front_watches;
        f.mesh_front(f.standins.front(), f.standins.back());
    } catch (...) {
        fail();
    }
    set_meshing_pools(outer);
    incoming = std::move(outer_watches);
    close_console_on_this_thread(closed);
    here = outer_domain;
    f.done.store(true, std::memory_order_release);
}

void start_front(Fork& f) {
    int expected = WAITING;
    if (f.state.compare_exchange_strong(expected, STARTED, std::memory_order_acq_rel))
        queue_job([&f] { run_front(f); });
}

void hold_watches(const Watches& w) {
    for (Fork* f : w) f->pending.fetch_add(1, std::memory_order_relaxed);
}

// Those of w that watch a, b or a node strictly between from and to (by next).
Watches watching(const Watches& w, const Node& a, const Node& b, const Node* from, const Node* to) {
    Watches found;
    for (Fork* f : w) {
        bool holds = f->watches(&a) || f->watches(&b);
        for (const Node* p = from; !holds && p != to; p = p->next) holds = f->watches(p);
        if (holds) found.push_back(f);
    }
    return found;
}

// Takes f's stand-ins out of the registries (under standins_mutex).
void unregister_standins(const Fork& f) {
    if (f.standins.empty()) return;
    standin_forks.erase(f.standins.data());
    for (size_t i = 0; i < f.line.size(); ++i) {
        auto it = live_standins.find(f.line[i]);
        if (it == live_standins.end()) continue;
        std::erase(it->second, &f.standins[i]);
        if (it->second.empty()) live_standins.erase(it);
    }
}

// Moves the front part's records after the ones meshed here, numbered on,
// and hands the stand-ins' changes to the nodes they stood for.
void commit_front(Fork& f) {
    NodePool& nodes = meshing_node_pool();
    ElementPool& elements = meshing_element_pool();
    if (!f.front.fit(nodes, elements)) throw ForkFailed{};
    f.front.commit(
        nodes, elements, meshing_split_ranges(),
        [&](Node& n) {
            n.prev = f.real_of(n.prev);
            n.next = f.real_of(n.next);
        },
        [&](Element& e) {
            for (Node*& c : e.nodes) c = f.real_of(c);
        });
    for (Node* p : f.front_part) {
        p->prev = f.real_of(p->prev);
        p->next = f.real_of(p->next);
    }
    std::unique_lock<std::mutex> lock(standins_mutex);
    for (size_t i = 0; i < f.line.size(); ++i) {
        Node& n = *f.line[i];
        Node& s = f.standins[i];
        for (int32_t k = n.element_count; k < s.element_count; ++k) n.elements.put(k, s.elements[k]);
        n.element_count = s.element_count;
        n.degree = s.degree;
        n.prev = f.real_of(s.prev);
        n.next = f.real_of(s.next);
        n.angle = s.angle;
        n.area_term = s.area_term;
        n.flags = (s.flags & ~NODE_STANDIN) | (n.flags & NODE_STANDIN);
        n.weight = s.weight;
        s.elements.release();
    }
    unregister_standins(f);
    lock.unlock();
    // Nothing looks at a committed fork again; a domain keeps its forks
    // until it ends, so their copies go now.
    std::vector<Node*>().swap(f.line);
    std::vector<const Node*>().swap(f.watched);
    std::vector<Node>().swap(f.before);
    std::vector<Node*>().swap(f.front_part);
    std::vector<Node>().swap(f.standins);
    f.mesh_front = nullptr;
    f.front = RecordsApart{};
}

// Where the back part failed: the front must not start, or must end, before
// this frame goes.
void abandon(Fork& f) {
    fail();
    int expected = WAITING;
    if (f.state.compare_exchange_strong(expected, CANCELLED, std::memory_order_acq_rel)) return;
    work_until([&f] { return f.done.load(std::memory_order_acquire); });
}

void split_with_fork(const PartWatches& w, const ForkedSplit& split) {
    Fork& f = new_fork();
    for (Node* p = split.a;; p = p->next) {
        f.line.push_back(p);
        f.before.push_back(*p);
        if (p == split.b) break;
    }
    f.watched.assign(f.line.begin(), f.line.end());
    std::sort(f.watched.begin(), f.watched.end(), std::less<>{});
    for (Node* p = split.front_first;; p = p->next) {
        f.front_part.push_back(p);
        if (p == split.front_last) break;
    }
    f.front_watches = w.front;
    f.mesh_front = split.mesh_front;
    f.front.open(meshing_node_pool().count(), meshing_element_pool().count());
    pass_watches(w);
    Watches back = w.back;
    back.push_back(&f);
    incoming = std::move(back);
    try {
        split.mesh_back();
    } catch (...) {
        abandon(f);
        throw;
    }
    work_until([&f] { return f.done.load(std::memory_order_acquire); });
    check_sound();
    if (!split.front_still_meshed() || !line_as_before(f)) {
        fail();
        throw ForkFailed{};
    }
    commit_front(f);
}

// Gives back what the forks of a failed domain hold: their front parts'
// records not adopted, their stand-ins' lists and registrations.
void discard_forks(ForkDomain& d) {
    std::lock_guard<std::mutex> lock(standins_mutex);
    for (Fork& f : d.forks) {
        f.discard();
        unregister_standins(f);
    }
}

}  // namespace

bool forks_on() { return here != nullptr; }

int run_with_forks(const std::function<void()>& mesh) {
    ForkDomain domain;
    ForkDomain* outer = here;
    here = &domain;
    try {
        mesh();
    } catch (...) {
        discard_forks(domain);
        here = outer;
        throw;
    }
    here = outer;
    return static_cast<int>(domain.forks.size());
}

bool mesh_with_forks(Node* first, const std::function<void()>& mesh) {
    if (worker_count() < 2) {
        mesh();
        return true;
    }
    const LoopCopy loop(first);
    const int32_t nodes = node_pool.count();
    const int32_t elements = element_pool.count();
    close_console_on_this_thread(true);
    bool sound = true;
    try {
        forks_in_domain = run_with_forks(mesh);
    } catch (...) {
        sound = false;
        forks_in_domain = 0;
    }
    close_console_on_this_thread(false);
    incoming.clear();
    if (!sound) {
        drop_records_from(nodes, elements);
        loop.restore();
    }
    return sound;
}

PartWatches take_part_watches(Node& a, Node& b) {
    PartWatches w;
    if (!forks_on()) return w;
    check_sound();
    w.loop = std::move(incoming);
    incoming.clear();
    if (w.loop.empty()) return w;
    w.front = watching(w.loop, a, b, a.next, &b);
    w.back = watching(w.loop, a, b, b.next, &a);
    return w;
}

void hand_loop_watches(Watches w) { incoming = std::move(w); }

void release_loop_watches() {
    if (!forks_on() || incoming.empty()) return;
    const Watches w = std::move(incoming);
    incoming.clear();
    release_watches(w);
}

void release_watches(const Watches& w) {
    for (Fork* f : w)
        if (f->pending.fetch_sub(1, std::memory_order_acq_rel) == 1) start_front(*f);
}

void pass_watches(const PartWatches& w) {
    hold_watches(w.back);
    hold_watches(w.front);
    release_watches(w.loop);
}

bool fork_may_apply(uint32_t node_count) { return forks_on() && node_count >= fork_min_nodes; }

bool take_fork() { return here->made.fetch_add(1, std::memory_order_relaxed) < MAX_FORKS; }

void mesh_parts_apart(const PartWatches& w, const ForkedSplit& split) {
    if (jobs_running()) {
        split_with_fork(w, split);
        return;
    }
    run_with_jobs([&] {
        try {
            split_with_fork(w, split);
        } catch (...) {
            fail();
            throw;
        }
    });
}

void set_fork_min_nodes(uint32_t node_count) { fork_min_nodes = node_count; }
int forks_in_last_domain() { return forks_in_domain; }
void reset_fork_count() { forks_in_domain = 0; }
