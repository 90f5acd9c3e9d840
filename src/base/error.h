// Error and warning reports from the message catalogue, and every stop of the program.
#pragma once
#include <string>

// The messages of the catalogue (messages.cpp) by their numbers, each named
// after its English text. Number 18 has no message; 11, 12, 14, 16, 17, 21
// and 23 have one that nothing raises.
enum class Message : long {
    AllocationFailed = 1,
    UnknownLanguage = 2,
    NoRoomForNodes = 3,
    NoRoomForElements = 4,
    NoRoomForContourSides = 5,
    NoEvenElementCount = 6,
    NoSplitLine = 7,
    FileNotFound = 8,
    CorruptInputFile = 9,
    UnknownContourType = 10,
    GraphicAnalysisAvailable = 11,
    UnknownPlottingDevice = 12,
    ImpossibleBarycentric = 13,
    NoTriangleForLine = 14,
    CannotOpenOutputFile = 15,
    CannotOpenDisplay = 16,
    ZoomWindowTooSmall = 17,
    SubmeshGap = 19,
    SubmeshBadlyOrientedOrTooSmall = 20,
    TooManyElementsAtNode = 21,
    TooManyPreprocessFunctions = 22,
    FrontalInternalError = 23,
    SubmeshWithAdvancingFront = 24,
};

// The number the console line and kirom::Error show for the message.
constexpr long number_of(Message code) { return static_cast<long>(code); }

// Writes "\n\n Error: %5ld Message: %s\n" with the code's text in the
// current language to the console and ends the program with status 1.
[[noreturn]] void report_error(Message code);
// The same, followed by the line "DETAIL\n" that says where the fault was
// found (for example `  cannot open "NAME"`).
[[noreturn]] void report_error(Message code, const std::string& detail);

// The line `  cannot open "NAME": REASON` that follows messages 8 and 15,
// REASON the text of the errno value `error`.
std::string cannot_open_line(const std::string& name, int error);

// Writes the line `  cannot write "NAME": REASON` (REASON the text of the
// errno value `error`) to the console and ends the program with status 1.
// The catalogue has no message for a failed write, so the line stands alone.
[[noreturn]] void report_write_error(const std::string& name, int error);

// Writes the line "  internal error: WHAT" to the console and ends the
// program with status 1: a fault of the mesher, not of its input.
[[noreturn]] void report_internal_error(const std::string& what);

// Writes "\n\n Warning: %5ld Message: %s\n" the same way and returns.
void report_warning(Message code);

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
