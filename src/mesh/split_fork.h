// Meshing the two parts of a split loop at the same time, with the bytes of
// meshing them in turn.
#pragma once
#include <functional>
#include <vector>

#include "store/records.h"

// A split loop's back part is meshed first, then its front part. The front
// reads nothing the back makes except through the split line's nodes (its
// ends and its own nodes): the back adds edges and elements to them, and a
// split weight follows a node's degree. Every other change the back makes to
// them (links, angles, area terms) it undoes before it returns.
//
// So the front can be meshed on another worker once every loop of the back
// that holds a split-line node has been split or made an element: from then
// on the nodes' degrees and element lists are final. The front works on
// stand-ins for the split-line nodes (copies as the back started, with the
// final degrees and lists) and into pools of its own; when the back has
// returned, the stand-ins are checked against the nodes, the front's records
// are renumbered and adopted after the back's, and the stand-ins' changes go
// to the nodes. Pool order, numbers, element lists and every field end as
// meshing in turn leaves them.
//
// A fork watches its split-line nodes: each loop holding a watched node
// holds one unit of the fork until it is split (its parts then hold units
// in its place) or made an element. The fork's front starts when the last
// unit goes. A loop whose split line ends on a node that an enclosing fork
// watches is not forked, so the stand-ins are never of watched nodes.
struct Fork;
using Watches = std::vector<Fork*>;

// The forks whose watched nodes a loop holds, before and after its split.
struct PartWatches {
    Watches loop;   // the split loop's own units
    Watches back;   // forks watching a node of the back part
    Watches front;  // forks watching a node of the front part
};

// Meshes a domain's loop by mesh() with forks. Everything mesh() writes to
// the console ends it: then the records it made are dropped, the loop's
// nodes are put back as they were and false is returned, for meshing in
// turn. Without forks (see forks_on) it simply returns mesh()'s outcome.
bool mesh_with_forks(Node* first, const std::function<void()>& mesh);

// Runs mesh(), which meshes one domain's loop, with forks on this thread;
// returns the number of forks made. Fronts mesh on guesses only in a domain
// meshed `alone`, whose forks have the idle workers to themselves. Where
// mesh() throws, what the forks hold apart is given back and the exception
// goes on; the records made in the meshing pools and the loop's nodes are
// then the caller's to give back.
int run_with_forks(const std::function<void()>& mesh, bool alone);

// Whether a loop meshed on this thread may fork.
bool forks_on();

// The units of the loop about to be meshed on this thread, handed over by
// whoever split its parent; on a split, the units of its two parts, found
// from the chains A .. B (the front part, by next) and B .. A (the back
// part). Empty without forks.
PartWatches take_part_watches(Node& a, Node& b);
// The loop about to be meshed on this thread holds these units.
void hand_loop_watches(Watches w);
// A loop made an element gives up its units.
void release_loop_watches();
// Gives up units; a fork whose last unit goes starts its front.
void release_watches(const Watches& w);
// The split loop's units pass to its parts.
void pass_watches(const PartWatches& w);

// Whether a split loop of node_count nodes may fork; it does when its front
// part is not to be the back part's mirror image and take_fork() agrees
// (a domain has a limited number of forks).
bool fork_may_apply(uint32_t node_count);
bool take_fork();

// What a forked split needs: mesh_back() meshes the back part on this
// thread; mesh_front(a, b, a_next, b_prev) meshes the front part from the
// ends a and b (stand-ins) and the front part's first and last node (the
// nodes themselves, or copies on guesses); front_still_meshed() tells, after
// the back has returned, whether the front would be meshed as a loop of its
// own (no mirror image).
struct ForkedSplit {
    Node* a;
    Node* b;
    Node* front_first;  // the front part's first node after a
    Node* front_last;   // its last before b
    std::function<void()> mesh_back;
    std::function<void(Node&, Node&, Node&, Node&)> mesh_front;
    std::function<bool()> front_still_meshed;
};

// Meshes both parts, the front on any worker, and leaves everything as
// meshing the back and then the front in turn does.
void mesh_parts_apart(const PartWatches& w, const ForkedSplit& split);

// The smallest loop that forks: DEFAULT_FORK_MIN_NODES unless set. A tuning
// for tests, which set less to fork small loops, and not part of the
// program's state.
inline constexpr uint32_t DEFAULT_FORK_MIN_NODES = 400;
void set_fork_min_nodes(uint32_t node_count);
// Forks the last domain meshed with forks made, 0 if it was meshed in turn.
int forks_in_last_domain();
// The back part most often adds one edge at each of the split line's own
// nodes, so a front whose part holds no other fork's units meshes at once on
// the degrees that gives, and again on the final ones should they differ.
// A tuning for tests (0 makes nearly every guess wrong, -1 turns guessing
// off), not part of the program's state.
inline constexpr int32_t DEFAULT_LINE_EDGES_GUESS = 1;
void set_line_edges_guess(int32_t edges);
// Back to 0, as before any domain was meshed.
void reset_fork_count();
