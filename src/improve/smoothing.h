#pragma once

// Least-squares smoothing of the free interior nodes; each element asks for
// the mean height of the node above its opposite diagonal.
void smooth_standard();
// The same, each element asking for a right-angled isosceles corner.
void smooth_modified();
