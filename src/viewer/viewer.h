// The viewer that takes over the window after the pipeline.
#pragma once
#include "store/point.h"

// The viewer that takes over the window after the pipeline: pan, zoom, zoom
// rectangle, wheel zoom, fit, the right-button menu, the keys that end the
// program and the status bar. The callbacks read and change ViewState and
// ViewerState and draw through the Graphics backend.

// Redraws the picture chosen by the menu toggles (only the geometry box
// while dragging with Bounding Box on) above the status bar, then the zoom
// rectangle if any, then the status bar.
void viewer_display();
// Left button only: the press starts a drag and reads the modifier keys; the
// release ends it, zooming to the zoom rectangle if one was drawn.
void viewer_mouse(int button, int state, int x, int y);
// While the left button is held: Ctrl pans, Shift zooms, no modifier draws
// the zoom rectangle; always asks for a redisplay.
void viewer_motion(int x, int y);
// Pointer motion without a button: the status bar follows the pointer.
void viewer_passive_motion(int x, int y);
// Zooms in (direction > 0) or out by a fixed factor, keeping the world point
// under the pointer where it is.
void viewer_wheel(int direction, int x, int y);
// Keeps the world size of a pixel when the window (picture and status bar)
// changes size.
void viewer_reshape(int w, int h);
// Home fits the geometry; every other special key is ignored.
void viewer_special_key(int key, int x, int y);
// q and Escape end the program; every other key is ignored.
void viewer_key(unsigned char key, int x, int y);
// Creates the right-button menu with viewer_menu as its callback.
void build_viewer_menu();
// The action of a menu entry (5 hardcopy, 0 Bounding Box, 1 Fit Geometry,
// 2 Submesh, 3 Contour, 4 Mesh); other values do nothing. The three picture
// switches show their state in their labels; a hardcopy is named in the
// status bar for a few seconds.
void viewer_menu(int value);

// The world point shown at pixel (x, y) of the picture, y upwards from the
// picture's bottom edge.
Point window_to_world(double x, double y);

// Loads the view transform of ViewState (scale 0.98, orthographic view of
// view_width by view_height, centred on the view centre).
void apply_view();
// Widens one extent of the view about its centre to the window's proportions.
void match_window_proportions();
// Shows the whole geometry box, fitted to the window's proportions.
void fit_geometry();

void reset_viewer();
