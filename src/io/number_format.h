// printf-exact number formatting for the output files.
#pragma once
#include <cstddef>
#include <string>

// Number formatting for the output files, with the bytes printf gives in the
// C locale, into a caller's buffer. Each returns the end of what it wrote.

// Room a caller leaves for one number: the longest fixed form of a double
// (309 integer digits, sign, point, up to 7 decimals) padded to any width
// used here.
inline constexpr std::size_t NUMBER_ROOM = 340;

// "%*.*f": v with `decimals` decimals (at most 7), right-aligned in `width`
// columns.
char* put_fixed(char* out, double v, int width, int decimals);
// "%*d": n right-aligned in `width` columns.
char* put_int(char* out, long n, int width);
// The shortest text that reads back as exactly v ("0.1", "1e-05", "-0").
char* put_shortest(char* out, double v);
// The same as a string, for messages.
std::string shortest_text(double v);
