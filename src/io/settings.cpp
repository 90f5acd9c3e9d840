/*
 * Holds the program's shared settings; a reset assigns a fresh object, restoring every default.
 */
#include "io/settings.h"

Settings settings;

void reset_settings() { settings = Settings{}; }
