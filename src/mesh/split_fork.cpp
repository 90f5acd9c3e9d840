// Forks: a split loop's front part meshed on another worker.
#include "mesh/split_fork.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "base/console.h"
#include "base/job_queue.h"
#include "base/workers.h"
#include "mesh/node_place.h"
#include "store/elems.h"
#include "store/loop_copy.h"
#include "store/meshing_pools.h"
#include "store/nodes.h"
#include "store/records_apart.h"
#include "store/subdivide.h"

namespace {

// Forks per domain at most: each adds a chunk to both pools.
constexpr int MAX_FORKS = 512;
// Fronts on guesses open at a time in a domain. A wrong guess's meshing goes
// on until its verdict and holds its records until it has stopped: with more
// at a time, the graded rectangle took half as much memory again and meshed
// more slowly, not faster.
constexpr int MAX_OPEN_GUESSES = 1;

// A fork's front waits for the back (WAITING), then meshes (STARTED); or it
// meshes at once on guessed degrees (GUESSING) until the back has made them
// final and the guess proves right or wrong (then the front meshes again,
// as STARTED would). CANCELLED: the back failed first.
enum ForkState : int { WAITING, STARTED, CANCELLED, GUESSING, GUESSED_RIGHT, GUESSED_WRONG };

// Thrown where meshing with forks has failed somewhere.
struct ForkFailed {};

// Who owns what, and for how long:
// - A domain's meshing with forks owns a ForkDomain, on the stack of
//   run_with_forks: it ends when run_with_forks returns or throws.
// - Every fork made in that meshing, on this thread or in a front part
//   meshed on final degrees on another, is a record of the ForkDomain's
//   deque (which never moves one) and lives as long as the ForkDomain.
//   Forks made in a front part meshed on guessed degrees go into a
//   ForkDomain of their own, which the fork whose front it is owns
//   (guess_domain): they live as long as that fork, so with the domain too.
// - No job of a meshing outlives its ForkDomain: every split waits for its
//   fork's fronts before its frame returns, and abandons them where it throws.
// - A fork is pointed to by its split's frame, by the stand-in registries
//   (until its front is committed or dropped), by the waiting list of its
//   root domain, and by the units (Watches) of the loops that hold its
//   watched nodes. Units are held only inside the domain's meshing: in the
//   frames of mesh_split_parts, and in the ForkScope of the thread that
//   meshes a loop, which lives on the stack of run_with_forks or run_front.
//   So no unit outlives its fork, and no meshing takes another's units:
//   each starts with a scope of its own and ends with it.
struct ForkDomain;
struct Fork;
using Watches = std::vector<Fork*>;

// The forks whose watched nodes a loop holds, before and after its split.
struct PartWatches {
    Watches loop;   // the split loop's own units
    Watches back;   // forks watching a node of the back part
    Watches front;  // forks watching a node of the front part
};

// One meshing of a fork's front part: its records, and its stand-ins for
// the line's nodes, followed on guesses by copies of the front part's nodes,
// so that a guess never touches a node another meshing may use.
struct FrontRun {
    RecordsApart records;
    std::vector<Node> standins;

    // The front part's first and last node, as this meshing sees them.
    Node& a_next(const std::vector<Node*>& front_part, size_t line) {
        return standins.size() > line ? standins[line] : *front_part.front();
    }
    Node& b_prev(const std::vector<Node*>& front_part, size_t line) {
        return standins.size() > line ? standins.back() : *front_part.back();
    }
    void discard() {
        records.discard();
        for (Node& s : standins) s.elements.release();
    }
};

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
    std::atomic<bool> done{false};  // the front to commit has been meshed
    FrontRun front;
    // Meshing on guessed degrees: the guesses, its own meshing and the forks
    // it makes, and whether it has ended. The verdict and the end meet under
    // verdict_mutex.
    std::vector<int32_t> guessed;
    FrontRun guess;
    std::unique_ptr<ForkDomain> guess_domain;
    std::atomic<bool> guess_ended{false};
    std::mutex verdict_mutex;
    std::atomic<bool> has_guess{false};

    // Whether n is a watched node, or a stand-in (of a stand-in ...) of one.
    bool watches(const Node* n) const;
    // The node the i-th stand-in of a run stands for.
    Node* node_of(size_t i) const { return i < line.size() ? line[i] : front_part[i - line.size()]; }
    // p, or the node it stands for in run.
    Node* real_of(const FrontRun& run, Node* p) const {
        const std::vector<Node>& s = run.standins;
        if (s.empty() || std::less<>{}(p, s.data()) || !std::less<>{}(p, s.data() + s.size())) return p;
        return node_of(static_cast<size_t>(p - s.data()));
    }
};

// The forks of one domain's meshing, kept until it has ended, and whether
// it has failed somewhere.
struct ForkDomain {
    std::atomic<bool> failed{false};
    std::atomic<int> made{0};
    // Fronts on guesses not yet proved right, meshing or being given up.
    std::atomic<int> open_guesses{0};
    // Forks whose fronts may still mesh on guesses when one closes, with
    // the sizes of their front parts.
    std::mutex waiting_mutex;
    std::vector<std::pair<size_t, Fork*>> waiting;
    std::mutex mutex;
    std::deque<Fork> forks;
    // A front meshed on guessed degrees keeps its forks apart, so that they
    // can be given up with it; it fails with the domain it is part of.
    ForkDomain* outer = nullptr;
    bool guesses = false;  // fronts may mesh on guesses
};

// One meshing with forks on one thread, of a domain's loop or of a front
// part: the domain its forks go to, and the units of the loop it meshes
// next, handed over by whoever split that loop's parent.
struct ForkScope {
    ForkDomain* domain;
    Watches incoming;
};

// The meshing with forks on this thread, or null.
thread_local ForkScope* here = nullptr;
int forks_in_domain = 0;
// Smaller loops are not worth a job and pools of their own.
uint32_t fork_min_nodes = DEFAULT_FORK_MIN_NODES;
// The edges the back part is guessed to add at each of the split line's own
// nodes; none at its ends.
int32_t line_edges_guess = DEFAULT_LINE_EDGES_GUESS;
// Stand-ins by the address of their run's first one, and for each node with
// stand-ins on final degrees, those in meshing, innermost last: the one that
// holds the node's degree and element list as they stand.
struct StandinRun {
    const Fork* fork;
    const FrontRun* run;
};
std::mutex standins_mutex;
std::map<const Node*, StandinRun, std::less<>> standin_runs;
std::map<const Node*, std::vector<const Node*>, std::less<>> live_standins;

// The node s stands for (under standins_mutex).
const Node* stood_for(const Node* s) {
    auto it = standin_runs.upper_bound(s);
    if (it == standin_runs.begin()) return nullptr;
    const StandinRun& r = std::prev(it)->second;
    const std::vector<Node>& all = r.run->standins;
    if (!std::less<>{}(s, all.data() + all.size())) return nullptr;
    return r.fork->node_of(static_cast<size_t>(s - all.data()));
}

// Where n's degree and element list stand now: its innermost stand-in in
// meshing, which may stand for a stand-in in turn (under standins_mutex).
const Node& holder_of(const Node& n) {
    const Node* h = &n;
    for (auto it = live_standins.find(h); it != live_standins.end(); it = live_standins.find(h)) h = it->second.back();
    return *h;
}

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

Fork& new_fork() {
    ForkDomain& d = *here->domain;
    std::lock_guard<std::mutex> lock(d.mutex);
    Fork& f = d.forks.emplace_back();
    f.domain = &d;
    return f;
}

void fail() { here->domain->failed.store(true, std::memory_order_relaxed); }

ForkDomain& root_of(ForkDomain* d) {
    while (d->outer) d = d->outer;
    return *d;
}

// Whether a guess may open in the domain whose root this is; one that may
// takes its place among the open ones, which give_guess_slot gives back.
bool take_guess_slot(ForkDomain& root) {
    if (root.open_guesses.fetch_add(1, std::memory_order_relaxed) < MAX_OPEN_GUESSES) return true;
    root.open_guesses.fetch_sub(1, std::memory_order_relaxed);
    return false;
}
void give_guess_slot(ForkDomain& root) { root.open_guesses.fetch_sub(1, std::memory_order_relaxed); }

void open_waiting_guess(ForkDomain& root);

// A guess no longer open: proved right, or given up. Another front may then
// start on guesses.
void close_guess(Fork& f) {
    ForkDomain& root = root_of(f.domain);
    give_guess_slot(root);
    open_waiting_guess(root);
}

// Whether d or a domain it is part of has failed.
bool failed(const ForkDomain* d) {
    for (; d; d = d->outer)
        if (d->failed.load(std::memory_order_relaxed)) return true;
    return false;
}

void check_sound() {
    if (failed(here->domain)) throw ForkFailed{};
}

// Whether the back part has left the split-line nodes as the front assumed:
// in their places and with their flags, as it found them.
bool line_as_before(const Fork& f) {
    for (size_t i = 0; i < f.line.size(); ++i) {
        const Node& n = *f.line[i];
        const Node& b = f.before[i];
        if (!same_place(place_of(n), place_of(b)) || n.flags != b.flags) return false;
    }
    return true;
}

// Stand-ins for the split-line nodes: their records as the back started,
// linked to one another and marked, with the degrees and element lists the
// nodes have now (held by stand-ins of their own where forks inside the
// back part stand in for them).
void make_standins(Fork& f) {
    std::vector<Node>& standins = f.front.standins;
    standins = f.before;
    const size_t last = f.line.size() - 1;
    std::lock_guard<std::mutex> lock(standins_mutex);
    for (size_t i = 0; i <= last; ++i) {
        Node& s = standins[i];
        const Node& n = holder_of(*f.line[i]);
        std::memset(static_cast<void*>(&s.elements), 0, sizeof s.elements);
        for (int32_t k = 0; k < n.element_count; ++k) s.elements.put(k, n.elements[k]);
        s.element_count = n.element_count;
        s.degree = n.degree;
        s.flags |= NODE_STANDIN;
        if (i > 0) s.prev = &standins[i - 1];
        if (i < last) s.next = &standins[i + 1];
        live_standins[f.line[i]].push_back(&s);
    }
    standin_runs[standins.data()] = {&f, &f.front};
    f.front_part.front()->prev = &standins.front();
    f.front_part.back()->next = &standins.back();
}

// The same on guessed degrees, with empty lists, and copies of the front
// part's nodes after them, linked into one loop; made while the front still
// waits, so that nothing has touched the front part yet. Nothing outside the
// guess looks these up as holders.
void make_guessed_standins(Fork& f) {
    std::vector<Node>& standins = f.guess.standins;
    const size_t lines = f.line.size();
    standins = f.before;
    for (const Node* p : f.front_part) standins.push_back(*p);
    const size_t last = standins.size() - 1;
    for (size_t i = 0; i <= last; ++i) {
        Node& s = standins[i];
        std::memset(static_cast<void*>(&s.elements), 0, sizeof s.elements);
        s.element_count = 0;
        if (i < lines) s.degree = f.guessed[i];
        s.flags |= NODE_STANDIN;
        // The line from a to b, then the front part from a's next to b's
        // previous node.
        if (i > 0 && i != lines) s.prev = &standins[i - 1];
        if (i < last && i + 1 != lines) s.next = &standins[i + 1];
    }
    standins[lines].prev = &standins.front();
    standins.back().next = &standins[lines - 1];
    std::lock_guard<std::mutex> lock(standins_mutex);
    standin_runs[standins.data()] = {&f, &f.guess};
}

// Whether the back part has given the split line's nodes the guessed degrees
// (once they are final).
bool guess_holds(const Fork& f) {
    std::lock_guard<std::mutex> lock(standins_mutex);
    for (size_t i = 0; i < f.line.size(); ++i)
        if (holder_of(*f.line[i]).degree != f.guessed[i]) return false;
    return true;
}

// Takes a run's stand-ins out of the registries (under standins_mutex).
void unregister_standins(const Fork& f, const FrontRun& run) {
    if (run.standins.empty()) return;
    standin_runs.erase(run.standins.data());
    for (size_t i = 0; i < f.line.size(); ++i) {
        auto it = live_standins.find(f.line[i]);
        if (it == live_standins.end()) continue;
        std::erase(it->second, &run.standins[i]);
        if (it->second.empty()) live_standins.erase(it);
    }
}

void drop_run(const Fork& f, FrontRun& run);
void drop_forks(ForkDomain& d);

// Gives up what a run holds and what the forks made in it hold (under
// standins_mutex); it can do nothing more.
void drop_run(const Fork& f, FrontRun& run) {
    run.discard();
    unregister_standins(f, run);
    std::vector<Node>().swap(run.standins);
    run.records = RecordsApart{};
}

void drop_forks(ForkDomain& d) {
    for (Fork& f : d.forks) {
        drop_run(f, f.front);
        drop_run(f, f.guess);
        if (f.guess_domain) drop_forks(*f.guess_domain);
    }
}

void end_guess(Fork& f);

// The front part, on whichever worker takes it: on guessed degrees, or on
// the final ones.
void run_front(Fork& f, bool guessed) {
    ForkScope scope{guessed ? f.guess_domain.get() : f.domain, f.front_watches};
    ForkScope* outer_scope = here;
    here = &scope;
    // What a front meshed inside a guess queues may be thrown away.
    const bool queued_later = queue_later_on_this_thread(scope.domain->outer != nullptr);
    const MeshingPools* outer = meshing_pools_of_this_thread();
    const bool closed = console_closed_on_this_thread();
    close_console_on_this_thread(true);
    FrontRun& run = guessed ? f.guess : f.front;
    try {
        check_sound();
        const MeshingPools pools = run.records.meshing();
        set_meshing_pools(&pools);
        if (!guessed) make_standins(f);
        const size_t lines = f.line.size();
        Node& a = run.standins.front();
        Node& b = run.standins[lines - 1];
        reverse_split_chain(a, b, run.b_prev(f.front_part, lines), run.a_next(f.front_part, lines));
        f.mesh_front(a, b);
    } catch (...) {
        fail();
    }
    set_meshing_pools(outer);
    close_console_on_this_thread(closed);
    here = outer_scope;
    queue_later_on_this_thread(queued_later);
    if (guessed)
        end_guess(f);
    else
        f.done.store(true, std::memory_order_release);
}

// Gives up a wrong guess that has ended (under verdict_mutex).
void drop_guess(Fork& f) {
    std::lock_guard<std::mutex> lock(standins_mutex);
    drop_run(f, f.guess);
    drop_forks(*f.guess_domain);
}

// The end of meshing on guessed degrees. A right guess is the front to
// commit; a wrong one's records go at once.
void end_guess(Fork& f) {
    std::unique_lock<std::mutex> lock(f.verdict_mutex);
    const int state = f.state.load(std::memory_order_acquire);
    if (state == GUESSED_RIGHT) f.done.store(true, std::memory_order_release);
    if (state == GUESSED_WRONG) drop_guess(f);
    f.guess_ended.store(true, std::memory_order_release);
    lock.unlock();
    // A guess that ends before its verdict closes at the verdict.
    if (state == GUESSED_WRONG || state == CANCELLED) close_guess(f);
}

// The last unit has gone: the degrees are final. A front that waited for
// them starts; so does one whose guess proves wrong, which the guess no
// longer holds up.
void start_front(Fork& f) {
    std::unique_lock<std::mutex> lock(f.verdict_mutex);
    int expected = WAITING;
    if (!f.state.compare_exchange_strong(expected, STARTED, std::memory_order_acq_rel)) {
        if (f.state.load(std::memory_order_acquire) != GUESSING) return;
        if (guess_holds(f)) {
            f.state.store(GUESSED_RIGHT, std::memory_order_release);
            if (f.guess_ended.load(std::memory_order_acquire)) f.done.store(true, std::memory_order_release);
            lock.unlock();
            close_guess(f);
            return;
        }
        f.state.store(GUESSED_WRONG, std::memory_order_release);
        f.guess_domain->failed.store(true, std::memory_order_relaxed);
        if (f.guess_ended.load(std::memory_order_acquire)) {
            drop_guess(f);
            lock.unlock();
            close_guess(f);
        }
    }
    if (lock.owns_lock()) lock.unlock();
    queue_job([&f] { run_front(f, false); });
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

// The units of the loop about to be meshed on this thread, handed over by
// whoever split its parent, and those of its two parts once its split line
// a .. b is placed. Empty without forks.
PartWatches take_part_watches(const SplitParts& parts) {
    PartWatches w;
    if (!here) return w;
    check_sound();
    w.loop = std::move(here->incoming);
    here->incoming.clear();
    if (w.loop.empty()) return w;
    Node& a = *parts.a;
    Node& b = *parts.b;
    w.front = watching(w.loop, a, b, parts.front_first, &b);
    w.back = watching(w.loop, a, b, b.next, &a);
    return w;
}

// The loop about to be meshed on this thread holds these units.
void hand_loop_watches(Watches w) {
    if (here) here->incoming = std::move(w);
}

// Gives up units; a fork whose last unit goes starts its front.
void release_watches(const Watches& w) {
    for (Fork* f : w)
        if (f->pending.fetch_sub(1, std::memory_order_acq_rel) == 1) start_front(*f);
}

// The split loop's units pass to its parts.
void pass_watches(const PartWatches& w) {
    hold_watches(w.back);
    hold_watches(w.front);
    release_watches(w.loop);
}

// The changes a run's stand-in s made go to the node n it stood for: its
// place, in the nodes themselves, its flags, and what the front added; s
// began with n's first `had` elements.
void hand_over(Node& n, Node& s, int32_t had, const Fork& f, const FrontRun& run) {
    for (int32_t k = had; k < s.element_count; ++k) n.elements.put(n.element_count + k - had, s.elements[k]);
    n.element_count += s.element_count - had;
    n.degree = s.degree;
    NodePlace place = place_of(s);
    place.prev = f.real_of(run, place.prev);
    place.next = f.real_of(run, place.next);
    put_place(n, place);
    n.flags = (s.flags & ~NODE_STANDIN) | (n.flags & NODE_STANDIN);
    n.weight = s.weight;
    s.elements.release();
}

// Moves the front part's records after the ones meshed here, numbered on,
// and hands the stand-ins' changes to the nodes they stood for.
void commit_front(Fork& f) {
    const bool guessed = f.state.load(std::memory_order_acquire) == GUESSED_RIGHT;
    FrontRun& run = guessed ? f.guess : f.front;
    NodePool& nodes = meshing_node_pool();
    ElementPool& elements = meshing_element_pool();
    if (!run.records.fit(nodes, elements)) throw ForkFailed{};
    run.records.commit(
        nodes, elements, meshing_split_ranges(),
        [&](Node& n) {
            n.prev = f.real_of(run, n.prev);
            n.next = f.real_of(run, n.next);
        },
        [&](Element& e) {
            for (Node*& c : e.nodes) c = f.real_of(run, c);
        });
    std::unique_lock<std::mutex> lock(standins_mutex);
    if (guessed) {
        // Meshing on guesses left the front part alone and changed copies.
        for (size_t j = 0; j < f.front_part.size(); ++j)
            hand_over(*f.front_part[j], run.standins[f.line.size() + j], 0, f, run);
    } else {
        for (Node* p : f.front_part) {
            p->prev = f.real_of(run, p->prev);
            p->next = f.real_of(run, p->next);
        }
    }
    for (size_t i = 0; i < f.line.size(); ++i) {
        Node& n = *f.line[i];
        // Stand-ins on guesses began with empty lists, the others with the
        // lists the nodes have now.
        hand_over(n, run.standins[i], guessed ? 0 : n.element_count, f, run);
    }
    unregister_standins(f, run);
    lock.unlock();
    // Nothing looks at a committed fork again; a domain keeps its forks
    // until it ends, so their copies go now.
    std::vector<Node*>().swap(f.line);
    std::vector<const Node*>().swap(f.watched);
    std::vector<Node>().swap(f.before);
    std::vector<Node*>().swap(f.front_part);
    std::vector<Node>().swap(run.standins);
    std::vector<int32_t>().swap(f.guessed);
    f.mesh_front = nullptr;
    run.records = RecordsApart{};
}

// Where the back part failed: the fronts must not start, or must end, before
// this frame goes.
void abandon(Fork& f) {
    fail();
    bool front_queued = true;
    {
        std::lock_guard<std::mutex> lock(f.verdict_mutex);
        int expected = WAITING;
        if (f.state.compare_exchange_strong(expected, CANCELLED, std::memory_order_acq_rel)) return;
        expected = GUESSING;
        if (f.state.compare_exchange_strong(expected, CANCELLED, std::memory_order_acq_rel)) front_queued = false;
    }
    if (f.has_guess.load(std::memory_order_acquire))
        work_until([&f] { return f.guess_ended.load(std::memory_order_acquire); });
    if (front_queued) work_until([&f] { return f.done.load(std::memory_order_acquire); });
}

// A front whose part holds no other fork's units affects nothing outside it
// but through the split line, so it may mesh on guessed degrees before they
// are final; it starts while it waits (under verdict_mutex) and while its
// part is as the back found it.
void start_guessed_front(Fork& f) {
    const size_t last = f.line.size() - 1;
    for (size_t i = 0; i <= last; ++i)
        f.guessed.push_back(f.before[i].degree + (i == 0 || i == last ? 0 : line_edges_guess));
    make_guessed_standins(f);
    f.guess.records.open(f.front.records.node_base, f.front.records.element_base);
    f.guess_domain = std::make_unique<ForkDomain>();
    f.guess_domain->outer = f.domain;
    f.guess_domain->guesses = true;
    f.has_guess.store(true, std::memory_order_release);
    f.state.store(GUESSING, std::memory_order_release);
    const bool queued_later = queue_later_on_this_thread(true);
    queue_job([&f] { run_front(f, true); });
    queue_later_on_this_thread(queued_later);
}

// With a guess closed, the waiting fork with the largest front part (the
// most work to start early) whose front still waits starts on guesses.
void open_waiting_guess(ForkDomain& root) {
    while (take_guess_slot(root)) {
        Fork* f = nullptr;
        {
            std::lock_guard<std::mutex> lock(root.waiting_mutex);
            auto largest = std::max_element(root.waiting.begin(), root.waiting.end());
            if (largest != root.waiting.end()) {
                f = largest->second;
                root.waiting.erase(largest);
            }
        }
        if (!f) {
            give_guess_slot(root);
            return;
        }
        std::lock_guard<std::mutex> lock(f->verdict_mutex);
        if (f->state.load(std::memory_order_acquire) == WAITING && !failed(f->domain)) {
            // This runs where a guess closed, which no failure may leave.
            try {
                start_guessed_front(*f);
            } catch (...) {
                f->domain->failed.store(true, std::memory_order_relaxed);
            }
            return;
        }
        give_guess_slot(root);
    }
}

void split_with_fork(const PartWatches& w, const SplitParts& parts) {
    Fork& f = new_fork();
    for (Node* p = parts.a;; p = p->next) {
        f.line.push_back(p);
        f.before.push_back(*p);
        if (p == parts.b) break;
    }
    f.watched.assign(f.line.begin(), f.line.end());
    std::sort(f.watched.begin(), f.watched.end(), std::less<>{});
    for (Node* p = parts.front_first;; p = p->next) {
        f.front_part.push_back(p);
        if (p == parts.front_last) break;
    }
    f.front_watches = w.front;
    f.mesh_front = parts.mesh_front;
    f.front.records.open(meshing_node_pool().count(), meshing_element_pool().count());
    if (here->domain->guesses && w.front.empty() && line_edges_guess >= 0) {
        ForkDomain& root = root_of(here->domain);
        if (take_guess_slot(root)) {
            std::lock_guard<std::mutex> lock(f.verdict_mutex);
            start_guessed_front(f);
        } else {
            std::lock_guard<std::mutex> lock(root.waiting_mutex);
            root.waiting.emplace_back(f.front_part.size(), &f);
        }
    }
    pass_watches(w);
    Watches back = w.back;
    back.push_back(&f);
    hand_loop_watches(std::move(back));
    try {
        parts.mesh_back();
    } catch (...) {
        abandon(f);
        throw;
    }
    // A wrong guess still reads this frame's split until it has ended.
    work_until([&f] {
        return f.done.load(std::memory_order_acquire) &&
               (!f.has_guess.load(std::memory_order_acquire) || f.guess_ended.load(std::memory_order_acquire));
    });
    check_sound();
    // A front meshed on degrees that proved right fails as it would have.
    const bool guess_failed =
        f.state.load(std::memory_order_acquire) == GUESSED_RIGHT && failed(f.guess_domain.get());
    // Meshed in turn, the front would be asked again after the back.
    if (guess_failed || parts.mirrored() || !line_as_before(f)) {
        fail();
        throw ForkFailed{};
    }
    commit_front(f);
}

// Meshes both parts, the front on any worker.
void mesh_parts_apart(const PartWatches& w, const SplitParts& parts) {
    if (jobs_running()) {
        split_with_fork(w, parts);
        return;
    }
    run_with_jobs([&] {
        try {
            split_with_fork(w, parts);
        } catch (...) {
            fail();
            throw;
        }
    });
}

// Whether a split loop of node_count nodes forks: with forks on, when it is
// large enough, its front part is not to be the back part's mirror image,
// and the domain has forks left.
bool forks(const SplitParts& parts) {
    if (!here || parts.node_count < fork_min_nodes || parts.mirrored()) return false;
    return root_of(here->domain).made.fetch_add(1, std::memory_order_relaxed) < MAX_FORKS;
}

// Gives back what the forks of a failed domain hold: their front parts'
// records not adopted, their stand-ins' lists and registrations.
void discard_forks(ForkDomain& d) {
    std::lock_guard<std::mutex> lock(standins_mutex);
    drop_forks(d);
}

}  // namespace

int run_with_forks(const std::function<void()>& mesh, bool alone) {
    ForkDomain domain;
    domain.guesses = alone;
    ForkScope scope{&domain, {}};
    ForkScope* outer = here;
    here = &scope;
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
        forks_in_domain = run_with_forks(mesh, true);
    } catch (...) {
        sound = false;
        forks_in_domain = 0;
    }
    close_console_on_this_thread(false);
    if (!sound) {
        drop_records_from(nodes, elements);
        loop.restore();
    }
    return sound;
}

void mesh_split_parts(const SplitParts& parts) {
    const PartWatches w = take_part_watches(parts);
    if (forks(parts)) {
        mesh_parts_apart(w, parts);
        return;
    }
    Node& a = *parts.a;
    Node& b = *parts.b;
    pass_watches(w);
    hand_loop_watches(w.back);
    parts.mesh_back();
    reverse_split_chain(a, b, *parts.front_last, *parts.front_first);
    if (parts.mirrored()) {
        parts.mirror();
        release_watches(w.front);
    } else {
        hand_loop_watches(w.front);
        parts.mesh_front(a, b);
    }
}

void release_loop_watches() {
    if (!here || here->incoming.empty()) return;
    const Watches w = std::move(here->incoming);
    here->incoming.clear();
    release_watches(w);
}

void set_fork_min_nodes(uint32_t node_count) { fork_min_nodes = node_count; }
void set_line_edges_guess(int32_t edges) { line_edges_guess = edges; }
int forks_in_last_domain() { return forks_in_domain; }
void reset_fork_count() { forks_in_domain = 0; }
