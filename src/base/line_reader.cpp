// Reading a text file in pieces of at most 79 characters, counting its lines.
#include "base/line_reader.h"

#include <cstring>

#include "base/error.h"

// Reads a piece and counts a line only if the previous piece ended in a newline, so a
// 100-character line arrives in two pieces but counts once. At the end of a three-line file the
// number becomes 4 and stays there on further calls.
bool LineReader::next() {
    if (!std::fgets(buffer_, LINE_BUFFER, file_)) {
        if (!ended_) line_number_ += 1;
        ended_ = true;
        return false;
    }
    if (at_line_start_) line_number_ += 1;
    std::size_t length = std::strlen(buffer_);
    at_line_start_ = length > 0 && buffer_[length - 1] == '\n';
    return true;
}

const char* LineReader::required(const std::string& expected) {
    if (!next()) fail(Message::CorruptInputFile, expected);
    return buffer_;
}

static std::string explained(std::string place, const std::string& what) {
    return what.empty() ? place : place + ": " + what;
}

std::string LineReader::place() const { return "  in \"" + name_ + "\", line " + std::to_string(line_number_); }

void LineReader::fail(Message code, const std::string& what) const { report_error(code, explained(place(), what)); }

void LineReader::fail_in_file(Message code, const std::string& what) const {
    report_error(code, explained("  in \"" + name_ + "\"", what));
}
