// TextBlock: text formatted in memory like an output file.
#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "io/number_format.h"

// Text formatted in memory with the calls of OutputFile, so that one piece
// of formatting code can write either.
class TextBlock {
public:
    void put(std::string_view text) {
        char* at = room(text.size());
        text.copy(at, text.size());
        used_ += text.size();
    }
    void put(char c) { *room(1) = c, used_ += 1; }
    void put_fixed(double v, int width, int decimals) {
        used_ = static_cast<std::size_t>(::put_fixed(room(NUMBER_ROOM), v, width, decimals) - text_.data());
    }
    void put_int(long n, int width) {
        used_ = static_cast<std::size_t>(::put_int(room(NUMBER_ROOM), n, width) - text_.data());
    }

    std::string_view view() const { return {text_.data(), used_}; }
    void clear() { used_ = 0; }

private:
    // Where the next `size` characters go.
    char* room(std::size_t size) {
        if (text_.size() - used_ < size) text_.resize(2 * text_.size() + size);
        return text_.data() + used_;
    }

    std::vector<char> text_;
    std::size_t used_ = 0;
};
