#include "viewer/viewer.h"

void viewer_display() {}
void viewer_mouse(int, int, int, int) {}
void viewer_motion(int, int) {}
void viewer_reshape(int, int) {}
void viewer_special_key(int, int, int) {}
void build_viewer_menu() {}
void apply_view() {}
void reset_viewer() {}
