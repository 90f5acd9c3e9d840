#pragma once
#include <string>

// Asks the client that owns `window` on `display` (":N") to close it, as a
// window manager does for the close button: a WM_DELETE_WINDOW message of
// the WM_PROTOCOLS protocol. False when the display cannot be opened.
bool request_window_close(const std::string& display, unsigned long window);
