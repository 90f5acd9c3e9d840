// LineReader: a text file read in 80-character pieces, with its line numbers for error reports.
#pragma once
#include <cstdio>
#include <string>
#include <utility>

// Text input read line by line through an 80-character buffer: one read
// takes at most 79 characters up to and including the end of line, so a
// longer line arrives as several pieces. The reader counts the file's lines
// (a line read in pieces counts once), so that a fault can be reported with
// the file's name and the line where it was found.
inline constexpr int LINE_BUFFER = 80;

// The catalogue's messages (base/error.h).
enum class Message : long;

class LineReader {
public:
    // name: the file's name as the user wrote it, for the error reports.
    LineReader(std::FILE* file, std::string name) : file_(file), name_(std::move(name)) {}
    // Reads the next piece into line(); false at the end of the file.
    bool next();
    // The next piece, which must exist: message 9 at the end of the file,
    // with `expected` (what the line should have held) after the place.
    const char* required(const std::string& expected = "");
    const char* line() const { return buffer_; }
    // The 1-based number of the line the last piece belongs to; once the
    // file has ended, one past its last line.
    long line_number() const { return line_number_; }

    // `  in "NAME", line N` for the line being read.
    std::string place() const;
    // Ends the program with message `code` and the line `  in "NAME", line N`
    // for a fault found in the line being read, followed by ": WHAT" when
    // `what` says what is wrong or what was expected there.
    [[noreturn]] void fail(Message code, const std::string& what = "") const;
    // The same with `  in "NAME"`, for a fault found once the file was read.
    [[noreturn]] void fail_in_file(Message code, const std::string& what = "") const;

private:
    std::FILE* file_;
    std::string name_;
    char buffer_[LINE_BUFFER] = {};
    long line_number_ = 0;
    bool at_line_start_ = true;
    bool ended_ = false;
};
