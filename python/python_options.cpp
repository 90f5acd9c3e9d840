#include "python_options.h"

#include <map>
#include <span>
#include <type_traits>
#include <variant>
#include <vector>

#include "python_values.h"
#include "run/option_table.h"

namespace {

using kirom::Options;

std::string names_of(std::span<const OptionChoice> choices) {
    std::string text;
    for (const OptionChoice& c : choices) text += (text.empty() ? "'" : ", '") + std::string(c.name) + "'";
    return text;
}

void set_choice(Options& o, const ChoiceField& field, const py::handle& v, const std::string& place) {
    std::string name = text_value(v, place);
    for (const OptionChoice& c : field.choices)
        if (name == c.name) return field.set(o, c.value);
    value_error(place, "'" + name + "' is none of " + names_of(field.choices));
}

std::string name_of(const ChoiceField& field, const Options& o) {
    for (const OptionChoice& c : field.choices)
        if (c.value == field.get(o)) return std::string("'") + c.name + "'";
    return "";
}

std::vector<std::string> texts_value(const py::handle& v, const std::string& place) {
    if (py::isinstance<py::str>(v) || !py::isinstance<py::sequence>(v)) type_error(place, "a list of names", v);
    std::vector<std::string> texts;
    py::sequence items = py::reinterpret_borrow<py::sequence>(v);
    for (size_t i = 0; i < items.size(); ++i) texts.push_back(text_value(items[i], place + "[" + std::to_string(i) + "]"));
    return texts;
}

// A dict of numbers to names (code_names, domain_names).
std::map<int, std::string> names_value(const py::handle& v, const std::string& place) {
    if (!py::isinstance<py::dict>(v)) type_error(place, "a dict of numbers to names", v);
    std::map<int, std::string> names;
    for (auto [number, name] : py::reinterpret_borrow<py::dict>(v)) {
        std::string at = place + "[" + py::cast<std::string>(py::repr(number)) + "]";
        names[int_value(number, at)] = text_value(name, at);
    }
    return names;
}

uint64_t positive_whole(const py::handle& v, const std::string& p) {
    int64_t n = whole_value(v, p);
    if (n < 1) value_error(p, std::to_string(n) + " is not a positive number");
    return static_cast<uint64_t>(n);
}

void set_zoom(Options& o, const py::handle& v, const std::string& p) {
    if (py::isinstance<py::str>(v) || !py::isinstance<py::sequence>(v) || py::len(v) != 3) type_error(p, "three numbers", v);
    py::sequence z = py::reinterpret_borrow<py::sequence>(v);
    o.zoom = true;
    for (size_t i = 0; i < 3; ++i) o.zoom_values[i] = real_value(z[i], p + "[" + std::to_string(i) + "]");
}

// The Python value of a field of each type.
bool value_of(bool, const py::handle& v, const std::string& p) { return bool_value(v, p); }
int value_of(int, const py::handle& v, const std::string& p) { return int_value(v, p); }
double value_of(double, const py::handle& v, const std::string& p) { return real_value(v, p); }
uint64_t value_of(uint64_t, const py::handle& v, const std::string& p) { return positive_whole(v, p); }
std::string value_of(const std::string&, const py::handle& v, const std::string& p) { return text_value(v, p); }
std::vector<std::string> value_of(const std::vector<std::string>&, const py::handle& v, const std::string& p) {
    return texts_value(v, p);
}
std::map<int, std::string> value_of(const std::map<int, std::string>&, const py::handle& v, const std::string& p) {
    return names_value(v, p);
}

// How help() shows a default.
std::string shown(bool b) { return b ? "True" : "False"; }
std::string shown(const std::string& s) { return "'" + s + "'"; }
std::string shown(double d) { return py::cast<std::string>(py::repr(py::float_(d))); }
std::string shown(const std::vector<std::string>&) { return "[]"; }
std::string shown(const std::map<int, std::string>&) { return "{}"; }
template <typename N>
std::string shown(N n) { return std::to_string(n); }

void set_field(Options& o, const OptionField& field, const py::handle& v, const std::string& place) {
    std::visit(
        [&](const auto& f) {
            using F = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<F, ChoiceField>)
                set_choice(o, f, v, place);
            else if constexpr (std::is_same_v<F, ZoomField>)
                set_zoom(o, v, place);
            else
                o.*f = value_of(o.*f, v, place);
        },
        field);
}

std::string shown_default(const OptionField& field) {
    static const Options defaults;
    return std::visit(
        [](const auto& f) -> std::string {
            using F = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<F, ChoiceField>)
                return name_of(f, defaults);
            else if constexpr (std::is_same_v<F, ZoomField>)
                return "None";
            else
                return shown(defaults.*f);
        },
        field);
}

const OptionEntry* entry_named(const std::string& name) {
    for (const OptionEntry& e : option_table())
        if (name == e.name) return &e;
    return nullptr;
}

}  // namespace

kirom::Options options_of(const py::dict& d) {
    Options o;
    for (auto [key, value] : d) {
        std::string name = text_value(key, "options key");
        std::string place = "options['" + name + "']";
        const OptionEntry* entry = entry_named(name);
        if (!entry) value_error(place, "no such option (help(kirom.mesh) lists them)");
        set_field(o, entry->field, value, place);
    }
    return o;
}

std::string options_help() {
    std::string text;
    for (const OptionEntry& e : option_table()) {
        text += "  " + std::string(e.name) + " = " + shown_default(e.field) + ": " + e.help;
        if (e.command.flag) text += std::string(", as kirom-batch ") + e.command.flag;
        text += "\n";
    }
    return text;
}
