#pragma once

// True when the X window of the current GL drawable no longer exists: another
// client destroyed it. The window system reports that only as the window
// being hidden. Once it returns true, X errors about the lost window are
// ignored, so that the event loop can end and the program with status 0.
bool current_window_destroyed();
