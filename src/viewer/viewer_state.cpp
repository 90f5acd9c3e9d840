/*
 * Holds the one ViewerState object, which starts from its defaults.
 */
#include "viewer/viewer_state.h"

ViewerState viewer_state;
