// The parameter file's keyword table and the reading of its lines.
#include "io/parameter_file.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "base/console.h"
#include "base/error.h"
#include "base/hooks.h"
#include "base/line_reader.h"
#include "base/run_outcome.h"
#include "base/settings.h"
#include "io/contour_file.h"
#include "io/input_file.h"

namespace {

// The words and numbers after the keyword; a missing one stays unread.
struct Arguments {
    // Both arrays must hold the 79 characters "%79s" may store plus the terminating null.
    char keyword[LINE_BUFFER];
    char word[LINE_BUFFER];
    double numbers[3];
};

// True only when a second word follows the keyword; otherwise a.word is uninitialized and must not
// be used.
bool read_word(const char* line, Arguments& a) {
    return std::sscanf(line, "%79s %79s", a.keyword, a.word) == 2;
}

void keyword_contour(const char* line) {
    Arguments a;
    read_contour_file(read_word(line, a) ? a.word : "");
}

// The name is optional: a bare keyword still sets the orientation and keeps the current plot name.
void keyword_orientation(const char* line, int orientation) {
    Arguments a;
    if (read_word(line, a)) settings.plot_base_name = a.word;
    settings.orientation = orientation;
}

// Submesh FILE [FIELD]: the field names the size array or view of a .msh
// or .vtu file.
void keyword_submesh(const char* line) {
    Arguments a;
    char field[LINE_BUFFER] = "";
    if (std::sscanf(line, "%79s %79s %79s", a.keyword, a.word, field) >= 2) {
        settings.submesh_file = a.word;
        settings.submesh_field = field;
    }
}

void keyword_zoom(const char* line) {
    Arguments a;
    int got = std::sscanf(line, "%79s %lf %lf %lf", a.keyword, &a.numbers[0], &a.numbers[1],
                          &a.numbers[2]);
    // got counts the keyword too, so "Zoom 2 5" gives 3 and sets zoom[0] and zoom[1]; zoom[2]
    // keeps its value.
    for (int i = 0; i + 1 < got; ++i) settings.zoom[i] = a.numbers[i];
    settings.zoom_on = true;
}

// Turns the mesh file on even without a name; mesh_file then keeps its current value.
void keyword_output(const char* line) {
    Arguments a;
    if (read_word(line, a)) settings.mesh_file = a.word;
    settings.write_mesh = true;
}

void keyword_fix_contours() {
    settings.contours = ContoursKeyword::FixContours;
    // A later QuietContours line replaces the contours choice but leaves this flag set.
    settings.sides_never_equal = true;
}

// The hook of every Frontal line is registered once the lines are read; the
// line that would overfill the preprocess list is refused here.
void keyword_frontal() {
    // Adds the hooks already registered to the Frontal lines accepted so far, whose hooks are
    // still to come; the check precedes the increment, so the current line is not yet in the sum.
    if (preprocess_hook_count() + settings.frontal_layers == HOOK_LIST_SIZE)
        report_error(Message::TooManyPreprocessFunctions);
    settings.frontal_layers += 1;
}

void keyword_csmooth(const char* line) {
    Arguments a;
    if (std::sscanf(line, "%79s %lf", a.keyword, &a.numbers[0]) == 2)
        settings.constraint_factor = a.numbers[0];
    // Each line flips the switch, so a second CSmooth turns it back, while a factor that was read
    // stays stored.
    settings.constrained_smoothing = !settings.constrained_smoothing;
}

// Whether the line being processed was rejected, by the keyword table or by
// the keyword it matched.
bool line_rejected = false;

void reject_line(const char* line) {
    console_printf("Error into the parameters file:\n %s\n", line);
    note_not_as_asked();
    line_rejected = true;
}

bool name_character(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
}

// "KEYWORD NUMBER WORD" and nothing more: a number from 1 to largest, and a
// word of letters, digits, '_' and '-', put into names; any other line is
// rejected.
void keyword_name(const char* line, unsigned long largest, std::map<uint32_t, std::string>& names) {
    Arguments a;
    char number[LINE_BUFFER];
    char rest[LINE_BUFFER];
    bool ok = std::sscanf(line, "%79s %79s %79s %79s", a.keyword, number, a.word, rest) == 3;
    for (const char* c = number; ok && *c; ++c) ok = std::isdigit(static_cast<unsigned char>(*c));
    for (const char* c = a.word; ok && *c; ++c) ok = name_character(*c);
    unsigned long n = ok && std::strlen(number) <= 10 ? std::strtoul(number, nullptr, 10) : 0;
    if (n < 1 || n > largest)
        reject_line(line);
    else
        names[static_cast<uint32_t>(n)] = a.word;
}

// apply receives the whole line, keyword included, and parses its own arguments; handlers without
// arguments ignore it.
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
    {"NoSimmetry", [](const char*) { settings.no_symmetry = true; }},
    {"Statistics", [](const char*) { settings.statistics = true; }},
    {"SmoothMod", [](const char*) { settings.smoothing = SmoothingKeyword::SmoothMod; }},
    {"Output", keyword_output},
    {"QuietContours", [](const char*) { settings.contours = ContoursKeyword::QuietContours; }},
    {"FixContours", [](const char*) { keyword_fix_contours(); }},
    {"Frontal", [](const char*) { keyword_frontal(); }},
    {"Renum", [](const char*) { settings.numbering = NumberingKeyword::Renum; }},
    {"Skyline", [](const char*) { settings.numbering = NumberingKeyword::Skyline; }},
    {"Spanish", [](const char*) { set_language(2); }},
    {"English", [](const char*) { set_language(1); }},
    {"Catalan", [](const char*) { set_language(3); }},
    {"French", [](const char*) { set_language(4); }},
    {"FCosmetics", [](const char*) { settings.clean_layer_nodes = !settings.clean_layer_nodes; }},
    {"FSmooth", [](const char*) { settings.smooth_layer_nodes = !settings.smooth_layer_nodes; }},
    {"NoDraw", [](const char*) { settings.draw_enabled = !settings.draw_enabled; }},
    {"NoSmooth", [](const char*) { settings.smoothing = SmoothingKeyword::NoSmooth; }},
    {"CSmooth", keyword_csmooth},
    {"Name", [](const char* l) { keyword_name(l, 255, settings.code_names); }},
    {"Material", [](const char* l) { keyword_name(l, 0xffffffffUL, settings.domain_names); }},
};

}  // namespace

const char* process_parameter_line(const char* line) {
    if (line[0] == '#') return "#";
    line_rejected = false;
    for (const Keyword& k : keywords) {
        if (std::strncmp(line, k.name, 4) == 0) {
            k.apply(line);
            return line_rejected ? nullptr : k.name;
        }
    }
    reject_line(line);
    return nullptr;
}

std::vector<std::string> parameter_keywords() {
    std::vector<std::string> names;
    for (const Keyword& k : keywords) names.push_back(k.name);
    return names;
}

bool read_parameter_lines(const std::string& name) {
    InputFile file(open_parameter_file(name));
    LineReader reader(file.get(), name);
    bool contour = false;
    while (reader.next()) {
        const char* keyword = process_parameter_line(reader.line());
        if (!keyword)
            console_printf("  in \"%s\", line %ld\n", name.c_str(), reader.line_number());
        else if (std::strcmp(keyword, "Contour") == 0)
            contour = true;
    }
    return contour;
}

void report_no_contour_line(const std::string& name) {
    console_printf("  no Contour line in \"%s\"\n", name.c_str());
    note_not_as_asked();
}
