// The console: the installed writer and flusher, or the process's streams.
#include "base/console.h"

#include <cstdarg>
#include <cstdio>
#include <string>

// Kept per thread, so a worker that closes the console does not silence the others.
static thread_local bool closed_here = false;

void close_console_on_this_thread(bool closed) { closed_here = closed; }
bool console_closed_on_this_thread() { return closed_here; }

static bool write_process_stream(ConsoleStream stream, const char* text, std::size_t size, void*) {
    std::FILE* f = stream == ConsoleStream::Error ? stderr : stdout;
    return std::fwrite(text, 1, size, f) == size;
}

static ConsoleWriter writer = write_process_stream;
static ConsoleFlusher flusher = nullptr;
static void* writer_context = nullptr;

// Writer, flusher and context change together: a null writer also drops the other two, so no
// flusher outlives its writer.
void set_console_writer(ConsoleWriter w, ConsoleFlusher f, void* context) {
    writer = w ? w : write_process_stream;
    flusher = w ? f : nullptr;
    writer_context = w ? context : nullptr;
}

bool console_is_process() { return writer == write_process_stream; }

bool console_write(ConsoleStream stream, const char* text, std::size_t size) {
    if (closed_here) throw ConsoleClosed{};
    return writer(stream, text, size, writer_context);
}

static void console_vprintf(ConsoleStream stream, const char* format, va_list args) {
    // Straight to the process's stream when it is the target: no copy.
    if (console_is_process()) {
        std::vfprintf(stream == ConsoleStream::Error ? stderr : stdout, format, args);
        return;
    }
    // The measuring vsnprintf uses up args, so the second pass needs its own copy.
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(nullptr, 0, format, args);
    if (n > 0) {
        // One byte more for the terminating zero, which is not passed on: "ab\n" gives n = 3, a
        // buffer of 4 and 3 bytes written.
        std::string text(static_cast<std::size_t>(n) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, again);
        console_write(stream, text.data(), static_cast<std::size_t>(n));
    }
    va_end(again);
}

void console_printf(const char* format, ...) {
    // Checked here as well because the direct path to the process's streams bypasses
    // console_write.
    if (closed_here) throw ConsoleClosed{};
    va_list args;
    va_start(args, format);
    console_vprintf(ConsoleStream::Error, format, args);
    va_end(args);
}

void console_output_printf(const char* format, ...) {
    if (closed_here) throw ConsoleClosed{};
    va_list args;
    va_start(args, format);
    console_vprintf(ConsoleStream::Output, format, args);
    va_end(args);
}

bool console_flush_output() {
    if (!console_is_process()) return !flusher || flusher(writer_context);
    // The error flag of stdout persists, so this also reports an earlier failed print whose result
    // was dropped.
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

// Leaves each thread's closed flag as it is.
void reset_console() { set_console_writer(nullptr, nullptr, nullptr); }
