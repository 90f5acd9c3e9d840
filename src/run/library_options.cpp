// The library's options as the parameter-file keywords they stand for and
// the settings beyond them, all from the table of options.
#include <string>
#include <variant>

#include "io/parameter_file.h"
#include "kirom/kirom.h"
#include "run/library_run.h"
#include "run/option_table.h"

namespace {

// The keyword of a switch or choice whose value differs from the default.
const char* changed_keyword(const OptionEntry& e, const kirom::Options& o) {
    static const kirom::Options defaults;
    if (auto* member = std::get_if<bool kirom::Options::*>(&e.field))
        return o.**member != defaults.**member ? e.keyword : nullptr;
    if (auto* c = std::get_if<ChoiceField>(&e.field)) {
        int value = c->get(o);
        if (value == c->get(defaults)) return nullptr;
        for (const OptionChoice& choice : c->choices)
            if (choice.value == value) return choice.keyword;
    }
    return nullptr;
}

}  // namespace

void check_library_options(const kirom::Options& o) {
    for (const OptionEntry& e : option_table())
        if (e.check) e.check(o);
}

namespace kirom {

std::string parameter_lines(const Options& o) {
    std::string lines;
    for (const OptionEntry& e : option_table()) {
        if (e.lines) {
            e.lines(o, lines);
        } else if (const char* keyword = changed_keyword(e, o); keyword && *keyword) {
            lines += keyword;
            lines += "\n";
        }
    }
    return lines;
}

}  // namespace kirom

void apply_library_options(const kirom::Options& o) {
    std::string lines = kirom::parameter_lines(o);
    for (std::size_t start = 0; start < lines.size();) {
        std::size_t end = lines.find('\n', start) + 1;
        process_parameter_line(lines.substr(start, end - start).c_str());
        start = end;
    }
    for (const OptionEntry& e : option_table())
        if (e.apply) e.apply(o);
}
