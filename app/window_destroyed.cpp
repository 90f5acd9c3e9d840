/*
 * Tells whether the current GL drawable's X window still exists by querying its attributes under a
 * temporary error handler that records a failure.
 */
#include "window_destroyed.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

namespace {

bool x_error_seen = false;

int note_x_error(Display*, XErrorEvent*) {
    x_error_seen = true;
    return 0;
}

}  // namespace

bool current_window_destroyed() {
    Display* display = glXGetCurrentDisplay();
    GLXDrawable window = glXGetCurrentDrawable();
    if (display == nullptr || window == 0) return false;
    // Lets errors of earlier requests reach the previous handler, so they cannot set the flag.
    XSync(display, False);
    x_error_seen = false;
    XErrorHandler previous = XSetErrorHandler(note_x_error);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    XSync(display, False);
    if (!x_error_seen) XSetErrorHandler(previous);
    return x_error_seen;
}
