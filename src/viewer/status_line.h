// The status line below the picture.
#pragma once
#include <string>

// The one-line bar along the window's bottom edge, below the picture.
constexpr int STATUS_BAR_HEIGHT = 18;  // pixels
// How long the bar names the hardcopy just written.
constexpr int NOTICE_MILLISECONDS = 4000;

// Nodes, elements, the worst distortion or "invalid: N", then the hardcopy
// notice if any, else what the picture lacks when it would be empty, else
// the pointer's coordinates while it is over the picture.
std::string status_line_text();

// Draws the bar with status_line_text and flushes.
void draw_status_line();
