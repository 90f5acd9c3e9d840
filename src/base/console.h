// The console: every piece of console text and where it goes.
#pragma once
#include <cstddef>

// The one way out for console text. By default the error stream goes to
// standard error and the output stream to standard output; the library
// points both at a writer of its own.
enum class ConsoleStream { Error, Output };

// Receives every piece of console text; returns false when it could not be
// written (errno set).
using ConsoleWriter = bool (*)(ConsoleStream stream, const char* text, std::size_t size, void* context);
// Pushes out what the writer holds of the output stream; false when that
// fails (errno set).
using ConsoleFlusher = bool (*)(void* context);

// Installs writer and flusher (either may be null when the other is not;
// writer null: the process's streams).
void set_console_writer(ConsoleWriter writer, ConsoleFlusher flusher, void* context);
// Whether the console goes to the process's streams.
bool console_is_process();

// printf to the error stream.
void console_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// printf to the output stream.
void console_output_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Raw text to a stream; false when it could not be written.
bool console_write(ConsoleStream stream, const char* text, std::size_t size);
// Pushes out what the output stream holds; false when that fails.
bool console_flush_output();

// Thrown by the calls above on a thread that has closed the console to
// itself: work done apart that must not write (see run/domain_tasks.h).
struct ConsoleClosed {};
// Closes the console to the calling thread, or opens it again.
void close_console_on_this_thread(bool closed);
bool console_closed_on_this_thread();

void reset_console();
