// Running a body on a thread with a large stack.
#pragma once

// Runs body(data) on a thread with a stack large enough for the deepest
// recursion the pools allow, and returns once it has finished. An exception
// that leaves body is thrown again in the caller. Where the thread cannot
// start (a loaded system, or thread_start.h's hook), body runs on the
// calling thread instead.
void run_with_large_stack(void (*body)(void*), void* data);

// The same for a program's main body; returns its result.
int run_with_large_stack(int (*body)(int, char**), int argc, char** argv);
