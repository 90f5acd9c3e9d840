#pragma once

// Window callbacks of the viewer installed after the pipeline.
void viewer_display();
void viewer_mouse(int button, int state, int x, int y);
void viewer_motion(int x, int y);
void viewer_reshape(int w, int h);
void viewer_special_key(int key, int x, int y);
// Creates the right-button menu.
void build_viewer_menu();
// Loads the view transform of ViewState.
void apply_view();

void reset_viewer();
