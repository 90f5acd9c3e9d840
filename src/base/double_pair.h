// Two doubles in one register, for paired arithmetic.
#pragma once

// Two doubles worked on lane by lane: each lane is rounded exactly as the
// scalar operation would round it, and one instruction does both, which
// halves the divisions of a pair of independent quotients.
typedef double DoublePair __attribute__((vector_size(16)));
