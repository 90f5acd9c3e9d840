#pragma once

// Runs body(argc, argv) on a thread with a stack large enough for the
// deepest recursion the pools allow, and returns its result.
int run_with_large_stack(int (*body)(int, char**), int argc, char** argv);
