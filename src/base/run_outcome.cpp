// The mark of a run that finished, but not as asked.
#include "base/run_outcome.h"

static bool not_as_asked = false;

void note_not_as_asked() { not_as_asked = true; }
bool run_not_as_asked() { return not_as_asked; }
void reset_run_outcome() { not_as_asked = false; }
