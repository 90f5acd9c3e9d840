// The library's options in one table: every field of kirom::Options with
// the name the Python module gives it, its help text, the parameter lines it
// stands for, what it sets beyond them, the values no run could take and
// kirom-batch's command-line option for it.
#pragma once
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "kirom/kirom.h"

// One value of an enumeration field: its name in the Python module and the
// parameter keyword that asks for it.
struct OptionChoice {
    const char* name;
    int value;
    const char* keyword;
};

struct ChoiceField {
    std::span<const OptionChoice> choices;
    int (*get)(const kirom::Options&);
    void (*set)(kirom::Options&, int);
};

// zoom with zoom_values: three numbers, or none.
struct ZoomField {};

using OptionField =
    std::variant<bool kirom::Options::*, int kirom::Options::*, double kirom::Options::*, uint64_t kirom::Options::*,
                 std::string kirom::Options::*, std::vector<std::string> kirom::Options::*,
                 std::map<int, std::string> kirom::Options::*, ChoiceField, ZoomField>;

// kirom-batch's option for a field.
struct CommandFlag {
    const char* flag = nullptr;      // null: none
    const char* argument = nullptr;  // its placeholder ("F"); null: a switch
    const char* needs = nullptr;     // what a missing argument should have been
    const char* help = nullptr;      // the --help lines after the flag column
    // Sets the field from the argument (null for a switch); returns what
    // is wrong with it after "FLAG ", or "".
    std::string (*set)(kirom::Options&, const char* argument) = nullptr;
};

struct OptionEntry {
    const char* name;  // the field, and the Python option
    OptionField field;
    const char* help;
    // The keyword a switch stands for, written when the field differs from
    // its default. A choice writes its value's keyword the same way.
    const char* keyword = nullptr;
    // Appends the field's parameter lines when the rule above does not
    // give them.
    void (*lines)(const kirom::Options&, std::string&) = nullptr;
    // Sets what the field gives the run beyond its lines; null: nothing.
    void (*apply)(const kirom::Options&) = nullptr;
    // Throws std::invalid_argument naming the field when no run could take
    // its value; null: every value is taken.
    void (*check)(const kirom::Options&) = nullptr;
    CommandFlag command = {};
};

// Every field, in the order of the parameter lines: the language first, so
// that every message of the other lines is in it.
std::span<const OptionEntry> option_table();

// "%.17g": a number as a parameter line gives it, exactly.
std::string exact_number(double v);
