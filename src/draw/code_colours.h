// The colour and the label of each boundary code, for the window and the SVG export.
#pragma once
#include <cstdint>
#include <string>

struct CodeColour {
    float red, green, blue;  // 0 to 1
    const char* hex;         // "#rrggbb"
};

// The colour of code c >= 1: eight colours in turn, neighbouring codes far
// apart in hue and none close to the black of the boundary.
const CodeColour& code_colour(uint32_t c);

// "code C", or the name a Name line gave it.
std::string code_label(uint32_t c);
