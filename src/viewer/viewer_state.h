#pragma once

// What the viewer shows and the drag in progress.
struct ViewerState {
    bool show_submesh = false;
    bool show_contours = false;
    bool show_mesh = true;
    bool box_while_dragging = true;  // only the geometry box while the left button is held
    bool button_down = false;
    int drag_x = 0;  // pointer at the press (pixels, y downwards), moved along by pan and zoom
    int drag_y = 0;
    int drag_modifiers = 0;  // Shift 1, Ctrl 2, Alt 4, read at the press
    bool zoom_box_active = false;
    double zoom_xmin = 0;  // zoom rectangle, world coordinates
    double zoom_xmax = 0;
    double zoom_ymin = 0;
    double zoom_ymax = 0;
};

extern ViewerState viewer_state;
