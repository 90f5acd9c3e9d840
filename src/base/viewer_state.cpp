// The viewer state.
#include "base/viewer_state.h"

ViewerState viewer_state;
