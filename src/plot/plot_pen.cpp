// The plot library's pen: colours, line styles and widths.
#include "plot/plot_pen.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "plot/plot_path.h"
#include "plot/plot_writer.h"
#include "plot/plotlib.h"

namespace {

// Holds the pen state and writes its changes with the short operators that the prolog defines: L0
// to L7, hsb, w and lc. PostScript paints a whole path with the settings in force at the stroke,
// so plot_stroke comes before each written change; it also moves back to the current point, from
// where drawing goes on. The colour table must be loaded before plot_colour is used, because a
// reset leaves it all zero.
struct Hsb {
    float hue, saturation, brightness;
};

constexpr int COLOUR_COUNT = 16;

// Entry 1, with brightness 0, is black; entry 2 is red, since hue 1 is the same as hue 0.
constexpr std::array<Hsb, COLOUR_COUNT> FIXED_COLOURS = {{
    {0.0f, 0.0f, 1.0f},    {0.0f, 0.0f, 0.0f},    {1.0f, 1.0f, 1.0f},    {0.3333f, 1.0f, 1.0f},
    {0.6667f, 1.0f, 1.0f}, {0.4167f, 1.0f, 1.0f}, {0.8333f, 1.0f, 1.0f}, {0.1667f, 1.0f, 1.0f},
    {0.0833f, 1.0f, 1.0f}, {0.25f, 1.0f, 1.0f},   {0.5f, 1.0f, 1.0f},    {0.6667f, 0.7f, 1.0f},
    {0.75f, 1.0f, 1.0f},   {0.916f, 1.0f, 1.0f},  {0.0f, 0.0f, 0.33f},   {0.0f, 0.0f, 0.66f},
}};

constexpr std::size_t CAP_NAME_LENGTH = 7;
constexpr const char* INITIAL_CAP = "SQRE";

std::array<Hsb, COLOUR_COUNT> plot_colours{};
float line_width = 0.0f;
char cap_name[CAP_NAME_LENGTH + 1] = "SQRE";
bool cap_chosen = false;

void write_width_and_cap() {
    char line[64];
    // Only "ROUN" gives PostScript's round cap, 1; other names, "SQRE" among them, give 0, the
    // butt cap.
    int cap = std::strcmp(cap_name, "ROUN") == 0 ? 1 : 0;
    std::snprintf(line, sizeof line, "%7d w %7d lc", page_units(line_width), cap);
    write_compressed_line(line);
}

// The dash pattern name of a line-style code.
const char* style_name(int code) {
    switch (code) {
        case 'a': case 'i': return "L1";
        case 'b': case 'j': return "L2";
        case 'c': case 'k': return "L3";
        case 'd': case 'l': return "L4";
        case 'e': case 'm': return "L5";
        case 'f': case 'n': return "L6";
        case 'g': case 'o': return "L7";
        default: return "L0";
    }
}

}  // namespace

void load_plot_colours() { plot_colours = FIXED_COLOURS; }

int plot_line_style(int code) {
    plot_stroke();
    write_compressed_line(style_name(code));
    return 1;
}

int plot_colour(int index) {
    plot_stroke();
    // The second remainder brings negative indices into 0 to 15: -1 gives (-1 + 16) % 16 = 15,
    // while 17 gives 1.
    int entry = ((index % COLOUR_COUNT) + COLOUR_COUNT) % COLOUR_COUNT;
    const Hsb& c = plot_colours[static_cast<std::size_t>(entry)];
    char line[96];
    std::snprintf(line, sizeof line, "%-9.4f %-9.4f %-9.4f hsb", static_cast<double>(c.hue),
                  static_cast<double>(c.saturation), static_cast<double>(c.brightness));
    write_compressed_line(line);
    return 1;
}

int plot_line_width(float width) {
    line_width = width;
    // Before the first plot_line_cap call the width is only remembered; that call then writes it
    // together with the cap.
    if (cap_chosen) {
        plot_stroke();
        write_width_and_cap();
    }
    return 1;
}

int plot_line_cap(const char* name) {
    // Bounded copy: a longer name is cut to 7 characters and stays terminated.
    std::snprintf(cap_name, sizeof cap_name, "%s", name);
    cap_chosen = true;
    plot_stroke();
    write_width_and_cap();
    return 1;
}

void reset_plot_pen() {
    plot_colours = {};
    line_width = 0.0f;
    std::snprintf(cap_name, sizeof cap_name, "%s", INITIAL_CAP);
    cap_chosen = false;
}
