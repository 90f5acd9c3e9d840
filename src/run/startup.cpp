// Start-up: the banner, the parameter file's name and the default stages.
#include <cstdio>
#include <string>

#include "base/console.h"
#include "base/error.h"
#include "base/stage_slots.h"
#include "io/input_file.h"
#include "run/default_slots.h"
#include "run/startup.h"
#include "store/geometry_ops.h"

static const char* const banner_lines[] = {
    "\n\n K I R O M       Vers. 2.0\n\n",
    "Build-in capabilities:\n",
    "- - - - - - - - - - -\n",
    "Optional simmetry detection.\n",
    "Non-linear areas.\n",
    "Two smoothing options.\n",
    "Optional frontal renumeration.\n",
    "Enhanced structural index.\n",
    "Improved angle calculations.\n",
    "Limited frontal advance capabilities.\n",
    "Optionally restricted cosmetics and smoothing processes.\n",
    "One pass domain partition.\n",
    "Improved six node domain treatment.\n",
    "Improved Xwindow drawing.\n",
    "Improved algorithm speed.\n",
    "Postponed visibility analysis.\n",
    "Multi language support.\n",
    "Postscript hardcopy of current window.\n",
    "Better platform portability.\n\n\n",
};

// One whitespace-delimited word from standard input, of any length.
static bool read_word(std::string& word) {
    // An int rather than a char, so that EOF stays distinct from every byte value.
    int c;
    do c = std::getchar();
    while (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f');
    // Input that ends before a word begins leaves the caller's string untouched, and startup then
    // keeps the parameter_file it had.
    if (c == EOF) return false;
    word.clear();
    // The end of input also closes a word, so a name typed without a final newline is accepted.
    // The delimiter itself is consumed.
    while (c != EOF && c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') {
        word.push_back(static_cast<char>(c));
        c = std::getchar();
    }
    return true;
}

std::string startup(int argc, char** argv, bool banner) {
    if (argc < 2) {
        console_printf("\n\n     Input file: ");
        std::string word;
        if (read_word(word)) parameter_file = word;
    } else {
        parameter_file = argv[1];
    }
    if (banner)
        for (const char* line : banner_lines) console_printf("%s", line);
    if (parameter_file == "help") {
        console_printf("Help currently not avaliable.\n");
        end_program(0);
    }
    fill_default_slots();
    current_ops = default_geometry_ops();
    return parameter_file;
}
