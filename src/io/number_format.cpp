// printf-exact number formatting for the output files.
#include "io/number_format.h"

#include <charconv>
#include <cstring>

// Shifts the text [out, end) right so that it ends `width` columns after
// out, filling the front with blanks, as printf pads a right-aligned field.
static char* pad_left(char* out, char* end, int width) {
    std::ptrdiff_t length = end - out;
    if (length >= width) return end;
    std::ptrdiff_t fill = width - length;
    std::memmove(out + fill, out, static_cast<std::size_t>(length));
    std::memset(out, ' ', static_cast<std::size_t>(fill));
    return out + width;
}

char* put_fixed(char* out, double v, int width, int decimals) {
    char* end = std::to_chars(out, out + NUMBER_ROOM, v, std::chars_format::fixed, decimals).ptr;
    return pad_left(out, end, width);
}

char* put_int(char* out, long n, int width) {
    return pad_left(out, std::to_chars(out, out + NUMBER_ROOM, n).ptr, width);
}

char* put_shortest(char* out, double v) { return std::to_chars(out, out + NUMBER_ROOM, v).ptr; }

std::string shortest_text(double v) {
    char text[NUMBER_ROOM];
    return std::string(text, put_shortest(text, v));
}
