// Meshing the two parts of a split loop at the same time, with the bytes of
// meshing them in turn.
#pragma once
#include <cstdint>
#include <functional>

#include "store/records.h"

// A split loop's back part is meshed first, then its front part. The front
// reads nothing the back makes except through the split line's nodes (its
// ends and its own nodes): the back adds edges and elements to them, and a
// split weight follows a node's degree. Every other change the back makes to
// them (their NodePlace: links, angles, area terms) it undoes before it
// returns.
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
// watches forks too: its front's stand-ins then stand for that node, whose
// degree and list are looked up through the chain of stand-ins. The units
// are kept here, by mesh_split_parts and release_loop_watches, out of sight
// of the meshers.

// Meshes a domain's loop by mesh() with forks. Everything mesh() writes to
// the console ends it: then the records it made are dropped, the loop's
// nodes are put back as they were and false is returned, for meshing in
// turn. Without forks (one worker) it simply returns mesh()'s outcome.
bool mesh_with_forks(Node* first, const std::function<void()>& mesh);

// Runs mesh(), which meshes one domain's loop, with forks on this thread;
// returns the number of forks made. Fronts mesh on guesses only in a domain
// meshed `alone`, whose forks have the idle workers to themselves. Where
// mesh() throws, what the forks hold apart is given back and the exception
// goes on; the records made in the meshing pools and the loop's nodes are
// then the caller's to give back.
int run_with_forks(const std::function<void()>& mesh, bool alone);

// A split loop whose split line a .. b is placed (a's next is the line's
// first node, b's previous its last), and how its parts mesh:
// - mesh_back() meshes the back part, b .. a by next, from this thread;
// - mesh_front(a, b) meshes the front part, once the line is handed over to
//   it (on the nodes themselves, or on stand-ins for a and b);
// - mirrored() tells whether the front part is to be the back part's mirror
//   image, and mirror() makes it that, after the back and the hand-over.
struct SplitParts {
    Node* a;
    Node* b;
    Node* front_first;    // a's next before the split: the front part runs
    Node* front_last;     // from it to this, b's previous before the split
    uint32_t node_count;  // of the split loop
    std::function<void()> mesh_back;
    std::function<void(Node&, Node&)> mesh_front;
    std::function<bool()> mirrored;
    std::function<void()> mirror;
};

// Meshes the back part, hands the split line over to the front part
// (reverse_split_chain) and meshes or mirrors that, and leaves everything
// as doing so in turn does. With forks the front part of a loop of at least
// the fork size, not mirrored, may mesh on another worker meanwhile, within
// the domain's limit of forks. Passes the split loop's units to its parts.
void mesh_split_parts(const SplitParts& parts);

// A loop made an element gives up its units.
void release_loop_watches();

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
