// The mark of a run that finished, but not as asked.
#pragma once

// Whether a run that finished did what its input asked. Anything that gives
// way instead of failing (a rejected parameter line, a skipped layer, an
// invalid element) marks the run here; kirom-batch turns the mark into
// exit status 3.
void note_not_as_asked();
bool run_not_as_asked();

void reset_run_outcome();
