// The consistency check after a stage (KIROM_CHECKS).
#pragma once

// What check_stage verifies (see mesh/consistency.h).
inline constexpr unsigned CHECK_MESH = 1;     // structure of the live mesh
inline constexpr unsigned CHECK_DEGREES = 2;  // degrees against edges
inline constexpr unsigned CHECK_LOOPS = 4;    // every domain's loop closed
inline constexpr unsigned CHECK_SIDES = 8;    // side rows against their twins
inline constexpr unsigned CHECK_STITCHED = 16;  // degrees but at vertices
// Before stitching all hold; afterwards loops and sides are joined across
// the shared sides and vertices carry the merge's degree.
inline constexpr unsigned CHECKS_BEFORE_STITCHING = CHECK_MESH | CHECK_DEGREES | CHECK_LOOPS | CHECK_SIDES;
inline constexpr unsigned CHECKS_AFTER_STITCHING = CHECK_MESH | CHECK_STITCHED;

// Whether the build runs the checks after every stage (KIROM_CHECKS=ON).
#ifdef KIROM_CHECKS
inline constexpr bool STAGE_CHECKS = true;
#else
inline constexpr bool STAGE_CHECKS = false;
#endif

// In a build with stage checks, runs the checks named and ends the run as
// an internal error naming the stage and the first problem when one fails;
// otherwise does nothing.
void check_stage(const char* stage, unsigned checks);
