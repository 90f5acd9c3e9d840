// The key wait before a loop that cannot be split is reported.
#include "base/key_wait.h"

#include <cstdio>

static bool key_waits = true;

void wait_for_key() {
    if (key_waits) std::getchar();
}

void skip_key_waits() { key_waits = false; }

void reset_key_wait() { key_waits = true; }
