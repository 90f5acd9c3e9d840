/*
 * Prints numbered errors and warnings on standard error and ends the program. Each error report
 * looks its text up in the current language table and then calls end_program, so it does not
 * return to normal flow; a warning only prints. The last step of a stop goes through a replaceable
 * exit handler.
 */
#include "run/error.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "run/messages.h"
#include "run/unfinished_files.h"

static const char* const* current_messages = english_messages;

static void exit_process(int status) { std::exit(status); }
static ExitHandler exit_handler = exit_process;

void set_exit_handler(ExitHandler handler) { exit_handler = handler ? handler : exit_process; }

// Unfinished files are removed and standard output flushed before the handler runs, because the
// handler may leave by an exception. If it returns instead, std::exit still ends the program.
void end_program(int status) {
    remove_unfinished_files();
    std::fflush(stdout);
    exit_handler(status);
    std::exit(status);
}

static const char* message_text(long code) {
    // Entry 0 of a table is never read; a code outside 1 to MESSAGE_COUNT prints with an empty
    // text.
    if (code < 1 || code > MESSAGE_COUNT) return "";
    return current_messages[code];
}

void report_error(long code) {
    std::fprintf(stderr, "\n\n Error: %5ld Message: %s\n", code, message_text(code));
    end_program(1);
}

void report_error(long code, const std::string& detail) {
    std::fprintf(stderr, "\n\n Error: %5ld Message: %s\n%s\n", code, message_text(code), detail.c_str());
    end_program(1);
}

void report_write_error(const std::string& name, int error) {
    std::fprintf(stderr, "  cannot write \"%s\": %s\n", name.c_str(), std::strerror(error));
    end_program(1);
}

void report_warning(long code) {
    std::fprintf(stderr, "\n\n Warning: %5ld Message: %s\n", code, message_text(code));
}

void set_language(int language) {
    switch (language) {
        case 1: current_messages = english_messages; break;
        case 2: current_messages = spanish_messages; break;
        case 3: current_messages = catalan_messages; break;
        case 4: current_messages = french_messages; break;
        default:
            // English is set before warning, so an unknown language such as 7 is reported in
            // English.
            current_messages = english_messages;
            report_warning(2);
    }
}

void reset_messages() { current_messages = english_messages; }
