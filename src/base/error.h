// Error and warning reports from the message catalogue, and every stop of the program.
#pragma once
#include <string>

// Writes "\n\n Error: %5ld Message: %s\n" with the code's text in the
// current language to the console and ends the program with status 1.
[[noreturn]] void report_error(long code);
// The same, followed by the line "DETAIL\n" that says where the fault was
// found (for example `  cannot open "NAME"`).
[[noreturn]] void report_error(long code, const std::string& detail);

// Writes the line `  cannot write "NAME": REASON` (REASON the text of the
// errno value `error`) to the console and ends the program with status 1.
// The catalogue has no message for a failed write, so the line stands alone.
[[noreturn]] void report_write_error(const std::string& name, int error);

// Writes the line "  internal error: WHAT" to the console and ends the
// program with status 1: a fault of the mesher, not of its input.
[[noreturn]] void report_internal_error(const std::string& what);

// Writes "\n\n Warning: %5ld Message: %s\n" the same way and returns.
void report_warning(long code);

// 1 English, 2 Spanish, 3 Catalan, 4 French; any other number selects
// English and reports warning 2.
void set_language(int language);

// Every stop of the program goes through this handler with the exit status.
// The default ends the process; tests install one that throws. The handler
// must not return. Temporary files of unfinished outputs are removed first.
using ExitHandler = void (*)(int status);
// Installs handler (null: end the process) and returns the one it replaces.
ExitHandler set_exit_handler(ExitHandler handler);
[[noreturn]] void end_program(int status);

// The last error reported, for callers that turn a stop into an exception:
// its number (0 for a failed write), catalogue text and added line.
struct ReportedError {
    long code = 0;
    std::string text;
    std::string detail;
};
const ReportedError& last_reported_error();

void reset_messages();
