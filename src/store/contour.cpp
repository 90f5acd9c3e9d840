#include "store/contour.h"

static std::vector<ContourSide*> sides;

std::vector<ContourSide*>& side_list() { return sides; }

void discretize_sides() {}

bool sides_equal_default(const ContourSide&, const ContourSide&) { return false; }
bool sides_never_equal(const ContourSide&, const ContourSide&) { return false; }

void reset_contour() { sides.clear(); }
