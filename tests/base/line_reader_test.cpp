// Line numbers of the line reader: a line read in pieces counts once, and
// after the end of the file the number is one past the last line.
#include <cstdio>

#include "base/line_reader.h"
#include "test_support.h"

namespace {

// The line number after every read, then after the failed read at the end.
std::vector<long> numbers_while_reading(const std::string& text) {
    ScratchDir dir;
    std::FILE* file = std::fopen(dir.write("t.txt", text).c_str(), "r");
    LineReader reader(file, "t.txt");
    std::vector<long> numbers;
    while (reader.next()) numbers.push_back(reader.line_number());
    numbers.push_back(reader.line_number());
    reader.next();
    numbers.push_back(reader.line_number());
    std::fclose(file);
    return numbers;
}

TEST(LineReader, CountsLinesNotPieces) {
    const std::string long_line(100, 'x');  // read as 79 + 21 characters and the end of line
    EXPECT_EQ(numbers_while_reading(""), (std::vector<long>{1, 1}));
    EXPECT_EQ(numbers_while_reading("a\nb\n"), (std::vector<long>{1, 2, 3, 3}));
    EXPECT_EQ(numbers_while_reading("a\nb"), (std::vector<long>{1, 2, 3, 3}));
    EXPECT_EQ(numbers_while_reading("\n\n"), (std::vector<long>{1, 2, 3, 3}));
    EXPECT_EQ(numbers_while_reading("a\n" + long_line + "\nc\n"), (std::vector<long>{1, 2, 2, 3, 4, 4}));
    // 79 characters fill the buffer: the end of line arrives as a piece of its own.
    EXPECT_EQ(numbers_while_reading(std::string(79, 'x') + "\nc\n"), (std::vector<long>{1, 1, 2, 3, 3}));
}

using LineReaderReports = KiromTest;

TEST_F(LineReaderReports, NameTheFileAndTheLine) {
    ScratchDir dir;
    std::FILE* file = std::fopen(dir.write("t.txt", "a\nb\n").c_str(), "r");
    LineReader reader(file, "given name");
    reader.required();
    reader.required();
    testing::internal::CaptureStderr();
    EXPECT_EQ(exit_status_of([&] { reader.fail(Message::UnknownContourType); }), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\n\n Error:    10 Message: Unknown contour type.\n  in \"given name\", line 2\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(exit_status_of([&] { reader.required(); }), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\n\n Error:     9 Message: The input data file is corrupted.\n  in \"given name\", line 3\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(exit_status_of([&] { reader.fail_in_file(Message::CorruptInputFile); }), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\n\n Error:     9 Message: The input data file is corrupted.\n  in \"given name\"\n");
    std::fclose(file);
}

}  // namespace
