// The key wait before a loop that cannot be split is reported.
#pragma once

// The window program reads a key from standard input before reporting that a
// loop cannot be split, so that the user can look at the window first. The
// batch program has no window: it turns the wait off.
void wait_for_key();
void skip_key_waits();

void reset_key_wait();
