// The settings record and its reset.
#include "base/settings.h"

Settings settings;

void reset_settings() { settings = Settings{}; }
