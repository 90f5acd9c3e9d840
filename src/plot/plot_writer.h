// Output side of the plotting library: the open-file table, the current
// output file and the compressing line writer.
#pragma once

#include <string>
#include <string_view>

// Opens `name` for writing as text at `unit` and makes it the current output
// file; a file still open at that unit is closed first. Returns false (and
// leaves no current file) when the file cannot be opened.
bool open_plot_file(int unit, const char* name);

// Closes the current output file, if any; it takes its name only now (see
// io/output_file.h), and a failed write ends the program with status 1.
void close_plot_file();

// True while there is a current output file.
bool has_plot_file();

// Writes `line` and a newline to the current file as it is; does nothing
// without a current file.
void write_plain_line(std::string_view line);

// The compressed form of `line`: at most its first 510 characters, leading
// spaces dropped and every run of spaces reduced to one.
std::string compress_line(std::string_view line);

// Compresses `line` and writes it unless it equals the last line written this
// way (remembered across plot files). Without a current file nothing is
// written or remembered.
void write_compressed_line(std::string_view line);

// Discards every plot file still open and forgets the remembered line.
void reset_plot_writer();
