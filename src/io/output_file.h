// OutputFile: an output file that is either whole or not there.
#pragma once
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "io/number_format.h"

// Message 15 and `  "NAME" is an input of this run` when `name` is one of
// the run's input files: an output never replaces one. OutputFile::open
// asks it of every name; a run asks it early of the names it knows before
// meshing, so that such a run ends before any work or file is made.
void refuse_input_as_output(const std::string& name);

// One output file, written through a large buffer. A regular file is
// written under a temporary name in its own folder and renamed when it is
// finished, so that it is either whole or not there (a special file such as
// /dev/null is written directly). A failed write or close ends the program
// with status 1 and the line `  cannot write "NAME": REASON`.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();  // discards a file that was not finished
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Starts writing `name`; false when it cannot be created, with errno
    // saying why. A name that is one of the run's inputs is never written
    // (refuse_input_as_output).
    bool open(const std::string& name);
    // The same, ending the program with message 15 and
    // `  cannot open "NAME": REASON` when the file cannot be created.
    void open_or_fail(const std::string& name);
    // Starts writing to the console's output stream, reported as "stdout".
    void open_stdout();
    // Starts writing into memory; the text is there once closed.
    void open_memory();
    const std::string& text() const { return memory_; }
    bool is_open() const { return target_ != Target::None; }

    // A text of a quarter of the buffer or more is written as it is, after
    // what the buffer holds, rather than copied into it.
    void put(std::string_view text) {
        if (text.size() > SIZE - used_ || text.size() >= SIZE / 4) flush();
        if (text.size() >= SIZE / 4) {
            write_out(text.data(), text.size());
            return;
        }
        text.copy(buffer_.get() + used_, text.size());
        used_ += text.size();
    }
    void put(char c) {
        if (used_ == SIZE) flush();
        buffer_[used_++] = c;
    }
    // "%*.*f", "%*d" and the shortest round-trip form (see number_format.h).
    void put_fixed(double v, int width, int decimals) {
        used_ = static_cast<std::size_t>(::put_fixed(room(), v, width, decimals) - buffer_.get());
    }
    void put_int(long n, int width) {
        used_ = static_cast<std::size_t>(::put_int(room(), n, width) - buffer_.get());
    }
    void put_shortest(double v) {
        used_ = static_cast<std::size_t>(::put_shortest(room(), v) - buffer_.get());
    }

    // While on, a failed write is kept instead of ending the program, and
    // nothing more is written; turning it off reports a kept failure. For
    // writes made while other threads are at work.
    void keep_failures(bool on);

    // Writes the rest, closes the file and gives it its name.
    void finish() {
        close();
        publish();
    }
    // The same in two steps, so that several files can be written before
    // any of them takes its name: close frees the buffer, the file keeps its
    // temporary name (removed if the program stops) until publish.
    void close();
    void publish();
    // Closes the file and removes what was written under a temporary name.
    void discard();

private:
    static constexpr std::size_t SIZE = std::size_t{1} << 20;

    char* room() {
        if (SIZE - used_ < NUMBER_ROOM) flush();
        return buffer_.get() + used_;
    }
    void flush();
    void write_out(const char* data, std::size_t size);
    [[noreturn]] void fail(int error);

    enum class Target { None, File, Console, Memory };

    std::unique_ptr<char[]> buffer_;  // null once closed
    Target target_ = Target::None;
    std::string memory_;
    std::size_t used_ = 0;
    bool keep_failures_ = false;
    int kept_error_ = 0;  // of a failed write while keeping failures
    std::FILE* file_ = nullptr;
    std::string name_;
    std::string temp_name_;  // empty when written directly
};
