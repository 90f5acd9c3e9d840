#pragma once
#include <cstdio>

// Text input read line by line through an 80-character buffer: one read
// takes at most 79 characters up to and including the end of line, so a
// longer line arrives as several lines.
inline constexpr int LINE_BUFFER = 80;

class LineReader {
public:
    explicit LineReader(std::FILE* file) : file_(file) {}
    // Reads the next line into line(); false at the end of the file.
    bool next() {
        if (!std::fgets(buffer_, LINE_BUFFER, file_)) return false;
        number_ += 1;
        return true;
    }
    const char* line() const { return buffer_; }
    // 1-based number of the line last read (pieces of a long line count).
    long number() const { return number_; }

private:
    std::FILE* file_;
    char buffer_[LINE_BUFFER] = {};
    long number_ = 0;
};
