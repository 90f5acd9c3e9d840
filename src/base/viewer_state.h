// ViewerState: what the viewer shows, and the summary of the finished mesh.
#pragma once
#include <cstdint>
#include <string>

// What the status line tells of the finished mesh, taken once when the viewer
// takes over the window.
struct MeshSummary {
    int32_t nodes = 0;
    int32_t elements = 0;
    int32_t invalid_elements = 0;    // elements with a corner that fails the validity check
    double worst_distortion = 0;     // largest mean corner distortion of a valid element
    bool contour_drawable = false;   // Contour would draw something
    bool submesh_drawable = false;   // Submesh would draw something
    bool codes_drawable = false;     // Codes would draw something
};

// What the viewer shows and the drag in progress.
struct ViewerState {
    bool show_submesh = false;
    bool show_contours = false;
    bool show_mesh = true;
    bool show_codes = false;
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

    MeshSummary mesh;
    bool pointer_in_picture = false;  // the last pointer position lies above the status bar
    int pointer_x = 0;                // pixels, y downwards
    int pointer_y = 0;
    std::string notice;    // the last hardcopy written, shown until its timer runs out
    int notice_serial = 0;  // tells the timer of the latest notice from older ones
};

extern ViewerState viewer_state;
