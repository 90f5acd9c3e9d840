#pragma once
// A virtual X display, programs started on it, and the pixels of its windows
// and of rendered PostScript pages, for tests that drive the window program.
#include <sys/types.h>

#include <string>
#include <vector>

// True when every program named is found on PATH.
bool programs_available(const std::vector<std::string>& names, std::string& missing);

// An RGB image, row by row from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // 3 bytes per pixel

    // Pixels whose three components are all below 128.
    long dark_pixels() const;
    // Pixels that differ between two images of the same size.
    long differing_pixels(const Image& other) const;
    // Rows top .. bottom - 1, clipped to the image.
    Image rows(int top, int bottom) const;
    // True when a dark pixel lies within r pixels of (x, y) both ways.
    bool dark_near(int x, int y, int r) const;
};

// Reads a binary PPM (P6) file; an empty image when it cannot be read.
Image read_ppm(const std::string& path);
// Reads an XWD window dump of a 24- or 32-bit TrueColor visual.
Image read_xwd(const std::string& path);

// Renders the first page of a PostScript file with Ghostscript at 50 dpi;
// false (with the console text in `log`) when Ghostscript reports an error.
bool render_postscript(const std::string& ps, const std::string& ppm, std::string& log);

// An Xvfb server on a free display number, ended with the object.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool ok() const { return !name_.empty(); }
    const std::string& name() const { return name_; }  // ":N"

    // Runs a shell command with DISPLAY set; returns its standard output.
    std::string run(const std::string& command, int* status = nullptr) const;
    // Starts argv in dir with DISPLAY set (and no leak check under
    // AddressSanitizer), output to log; returns the pid.
    pid_t start(const std::vector<std::string>& argv, const std::string& dir,
                const std::string& log) const;

private:
    pid_t server_ = -1;
    std::string name_;
};

// Ends a process started by VirtualDisplay::start and reaps it.
void stop_process(pid_t pid);
