// The test for a submesh that folds over itself.
#pragma once

// True when the loaded submesh folds over itself where its triangles meet:
// some triangle runs round its corners in the other sense from the first,
// or the triangles round a vertex cover more than the full turn (an inner
// vertex: other than once round; a vertex on the submesh boundary: more
// than 2 pi). Needs the neighbour links, and triangles whose shared edges
// run in opposite directions. Overlaps between parts of the submesh that
// share no vertex are not looked for.
bool submesh_folds();
