// ViewState: the window's view of the geometry.
#pragma once

// What the window shows, shared by the driver's window fit and the viewer.
struct ViewState {
    double view_width;
    double view_height;
    double view_centre_x;
    double view_centre_y;
    int window_width;
    int window_height;
    int window_x;
    int window_y;
    double pixel_aspect;
    double geometry_xmin;
    double geometry_ymin;
    double geometry_width;
    double geometry_height;
};

extern ViewState view_state;

void reset_view_state();
