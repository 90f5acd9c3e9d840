// The view state and its reset.
#include "base/view_state.h"

ViewState view_state;

void reset_view_state() { view_state = ViewState{}; }
