// Error and warning reports, the language of the messages and the exit handler.
#include "base/error.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/assertion.h"
#include "base/console.h"
#include "base/messages.h"
#include "base/unfinished_files.h"

// Looks up a message code in the table of the current language, prints it and, for errors, stops
// the program. Each error report fills last_error before it prints and calls end_program, so a
// handler that throws leaves the record complete for whoever catches. Warnings print and return
// without touching that record.
static const char* const* current_messages = english_messages;
static ReportedError last_error;

const ReportedError& last_reported_error() { return last_error; }

static void exit_process(int status) { std::exit(status); }
static ExitHandler exit_handler = exit_process;

ExitHandler set_exit_handler(ExitHandler handler) {
    // Null stands for exit_process in both directions, so handing the returned value back later
    // restores the former handler, the default included.
    ExitHandler previous = exit_handler == exit_process ? nullptr : exit_handler;
    exit_handler = handler ? handler : exit_process;
    return previous;
}

void end_program(int status) {
    // Both clean-up steps come before the handler, because it may throw or end the process and
    // nothing after it would run.
    remove_unfinished_files();
    console_flush_output();
    exit_handler(status);
    // Reached only if the handler returns.
    std::exit(status);
}

static const char* message_text(Message code) {
    long n = number_of(code);
    // The tables hold MESSAGE_COUNT + 1 entries, so 24 is the last valid index; 0 or 25 gives an
    // empty text.
    if (n < 1 || n > MESSAGE_COUNT) return "";
    return current_messages[n];
}

void report_error(Message code) {
    last_error = {number_of(code), message_text(code), ""};
    console_printf("\n\n Error: %5ld Message: %s\n", number_of(code), message_text(code));
    end_program(1);
}

void report_error(Message code, const std::string& detail) {
    last_error = {number_of(code), message_text(code), detail};
    console_printf("\n\n Error: %5ld Message: %s\n%s\n", number_of(code), message_text(code),
                   detail.c_str());
    end_program(1);
}

std::string cannot_open_line(const std::string& name, int error) {
    return "  cannot open \"" + name + "\": " + std::strerror(error);
}

void report_write_error(const std::string& name, int error) {
    std::string line = "  cannot write \"" + name + "\": " + std::strerror(error);
    last_error = {0, "", line};
    console_printf("%s\n", line.c_str());
    end_program(1);
}

void report_internal_error(const std::string& what) {
    std::string line = "  internal error: " + what;
    last_error = {0, "", line};
    console_printf("%s\n", line.c_str());
    end_program(1);
}

void assertion_failed(const char* condition, const char* file, int line) {
    report_internal_error(std::string(condition) + " does not hold (" + file + ":" + std::to_string(line) + ")");
}

void report_warning(Message code) {
    console_printf("\n\n Warning: %5ld Message: %s\n", number_of(code), message_text(code));
}

void set_language(int language) {
    switch (language) {
        case 1: current_messages = english_messages; break;
        case 2: current_messages = spanish_messages; break;
        case 3: current_messages = catalan_messages; break;
        case 4: current_messages = french_messages; break;
        default:
            current_messages = english_messages;
            // The table is switched first, so this warning appears in English even if another
            // language was set before.
            report_warning(Message::UnknownLanguage);
    }
}

void reset_messages() {
    current_messages = english_messages;
    last_error = {};
}
