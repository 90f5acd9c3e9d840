// Built with the window program only: the tests then link the X library.
#ifdef KIROM_WINDOW_PATH
#include "window_close.h"

#include <X11/Xlib.h>

bool request_window_close(const std::string& display, unsigned long window) {
    Display* d = XOpenDisplay(display.c_str());
    if (d == nullptr) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, window, False, NoEventMask, &e);
    XSync(d, False);
    XCloseDisplay(d);
    return true;
}
#else
#include "window_close.h"

// Without the window program its tests skip before they close a window.
bool request_window_close(const std::string&, unsigned long) { return false; }
#endif
