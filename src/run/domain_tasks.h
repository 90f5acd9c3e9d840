// Meshing the domains side by side on the workers.
#pragma once

// Meshing the domains side by side, with the bytes of meshing them in turn.
//
// Where the record of the run (base/run_shape.h) shows the default loop
// meshers, the default geometry in every domain, no domain hooks, no spare
// domain stages and no submesh, and no graphics backend is installed (what
// is drawn then reaches nobody, NoDraw or not), a domain's meshing reads and
// writes nothing but its own loop and what it makes. Each domain is then
// meshed on a worker into pools of its own that number from where the
// program's pools stand; the domains are committed in order, each one's
// pools adopted by the program's and renumbered, so that pool order,
// numbers, element lists and split ranges are those of meshing in turn. A
// domain whose meshing would write to the console (an error, a loop dump),
// or whose records would not fit the program's pools, is not committed: it
// and every later domain get their loops back as they were and are left to
// be meshed in turn, which prints and stops exactly as before.

// Whether the conditions above hold for the first count domains. A domain's
// loop may then also be meshed with forks (mesh/split_fork.h).
bool domains_mesh_alone(unsigned count);

// Meshes the first domains apart where it can and commits them; returns how
// many (0 when the conditions above do not hold or there is one worker).
unsigned mesh_domains_apart(unsigned count);
