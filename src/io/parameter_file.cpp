#include "io/parameter_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "frontal/frontal.h"
#include "improve/renum_fron.h"
#include "improve/renum_sky.h"
#include "improve/smoothing.h"
#include "io/contour_file.h"
#include "io/input_file.h"
#include "io/line_reader.h"
#include "io/mesh_file.h"
#include "io/settings.h"
#include "mesh/mesh_reflex.h"
#include "mesh/mesh_std.h"
#include "mesh/validity.h"
#include "run/console.h"
#include "run/driver.h"
#include "run/error.h"
#include "run/hooks.h"
#include "run/run_outcome.h"
#include "run/stage_slots.h"
#include "run/unscaled_probe.h"
#include "size/submesh.h"
#include "store/contour.h"
#include "store/stitch.h"
#include "store/unit_scale.h"

namespace {

// The words and numbers after the keyword; a missing one stays unread.
struct Arguments {
    char keyword[LINE_BUFFER];
    char word[LINE_BUFFER];
    double numbers[3];
};

bool read_word(const char* line, Arguments& a) {
    return std::sscanf(line, "%79s %79s", a.keyword, a.word) == 2;
}

void keyword_contour(const char* line) {
    Arguments a;
    read_contour_file(read_word(line, a) ? a.word : "");
}

void keyword_orientation(const char* line, int orientation) {
    Arguments a;
    if (read_word(line, a)) settings.plot_base_name = a.word;
    settings.orientation = orientation;
}

void keyword_submesh(const char* line) {
    Arguments a;
    if (read_word(line, a)) settings.submesh_file = a.word;
}

void keyword_zoom(const char* line) {
    Arguments a;
    int got = std::sscanf(line, "%79s %lf %lf %lf", a.keyword, &a.numbers[0], &a.numbers[1],
                          &a.numbers[2]);
    for (int i = 0; i + 1 < got; ++i) settings.zoom[i] = a.numbers[i];
    settings.zoom_on = true;
}

void keyword_output(const char* line) {
    Arguments a;
    if (read_word(line, a)) settings.mesh_file = a.word;
    stage_slots.write_mesh = write_mesh_file;
}

void keyword_fix_contours() {
    stage_slots.stitch_sides = do_nothing;
    stage_slots.sides_equal = sides_never_equal;
}

void keyword_frontal() {
    if (register_preprocess_hook(frontal_layer) != 0) report_error(Message::TooManyPreprocessFunctions);
}

void keyword_csmooth(const char* line) {
    Arguments a;
    if (std::sscanf(line, "%79s %lf", a.keyword, &a.numbers[0]) == 2)
        settings.constraint_factor = a.numbers[0];
    settings.constrained_smoothing = !settings.constrained_smoothing;
}

void load_named_submesh() {
    if (!settings.submesh_file.empty()) load_submesh(settings.submesh_file);
}

struct Keyword {
    const char* name;
    void (*apply)(const char* line);
};

const Keyword keywords[] = {
    {"Contour", keyword_contour},
    {"Portrait", [](const char* l) { keyword_orientation(l, ORIENTATION_PORTRAIT); }},
    {"Landscape", [](const char* l) { keyword_orientation(l, ORIENTATION_LANDSCAPE); }},
    {"Submesh", keyword_submesh},
    {"Zoom", keyword_zoom},
    {"NoSimmetry",
     [](const char*) {
         stage_slots.mesh_loop = convex_entry_no_symmetry;
         stage_slots.mesh_loop_reflex = reflex_entry_no_symmetry;
     }},
    {"Statistics", [](const char*) { stage_slots.check_mesh = check_validity_with_statistics; }},
    {"SmoothMod", [](const char*) { stage_slots.smooth = smooth_modified; }},
    {"Output", keyword_output},
    {"QuietContours", [](const char*) { stage_slots.stitch_sides = stitch_shared_sides_quietly; }},
    {"FixContours", [](const char*) { keyword_fix_contours(); }},
    {"Frontal", [](const char*) { keyword_frontal(); }},
    {"Renum", [](const char*) { stage_slots.renumber = renumber_frontal; }},
    {"Skyline", [](const char*) { stage_slots.renumber = renumber_skyline; }},
    {"Spanish", [](const char*) { set_language(2); }},
    {"English", [](const char*) { set_language(1); }},
    {"Catalan", [](const char*) { set_language(3); }},
    {"French", [](const char*) { set_language(4); }},
    {"FCosmetics", [](const char*) { settings.clean_layer_nodes = !settings.clean_layer_nodes; }},
    {"FSmooth", [](const char*) { settings.smooth_layer_nodes = !settings.smooth_layer_nodes; }},
    {"NoDraw", [](const char*) { settings.draw_enabled = !settings.draw_enabled; }},
    {"NoSmooth", [](const char*) { stage_slots.smooth = do_nothing; }},
    {"CSmooth", keyword_csmooth},
};

}  // namespace

void process_parameter_line(const char* line) {
    if (line[0] == '#') return;
    for (const Keyword& k : keywords) {
        if (std::strncmp(line, k.name, 4) == 0) {
            k.apply(line);
            return;
        }
    }
    console_printf("Error into the parameters file:\n %s\n", line);
    note_not_as_asked();
}

void read_parameter_lines(const std::string& name) {
    InputFile file(std::fopen(name.c_str(), "r"));
    if (!file) report_cannot_open(name);
    LineReader reader(file.get(), name);
    while (reader.next()) process_parameter_line(reader.line());
}

void finish_reading_input() {
    // Before the submesh is located and the sides are discretized: geometry
    // far from the unit's size is scaled, unless it meshes soundly as it is.
    int k = wanted_unit_exponent();
    if (k != 0 && !unscaled_run_sound(load_named_submesh)) apply_unit_scale(k);
    load_named_submesh();
}

void read_parameter_file() {
    settings.orientation = ORIENTATION_PORTRAIT;
    read_parameter_lines(parameter_file);
    finish_reading_input();
}
