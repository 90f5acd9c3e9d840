#include "base/settings.h"

Settings settings;

void reset_settings() { settings = Settings{}; }
