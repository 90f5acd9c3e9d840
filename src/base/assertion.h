// KIROM_ASSERT: cheap invariants checked in every build.
#pragma once
#include "base/error.h"

// A cheap invariant, checked in every build: when it fails the run ends as
// an internal error that names the condition and where it was checked.
#define KIROM_ASSERT(condition)                                                  \
    do {                                                                         \
        if (!(condition)) assertion_failed(#condition, __FILE__, __LINE__);     \
    } while (0)

[[noreturn]] void assertion_failed(const char* condition, const char* file, int line);
