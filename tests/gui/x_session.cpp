#include "x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "test_support.h"

bool programs_available(const std::vector<std::string>& names, std::string& missing) {
    // Names left by an earlier call must not count, since the result is read from this string.
    // With two programs absent it ends up as "Xvfb gs".
    missing.clear();
    for (const std::string& n : names) {
        std::string probe = "command -v '" + n + "' >/dev/null 2>&1";
        if (std::system(probe.c_str()) != 0) missing += (missing.empty() ? "" : " ") + n;
    }
    return missing.empty();
}

// All three components must be low, so (127, 127, 127) is dark while a strong blue such as (0, 0,
// 200) is not.
static bool dark(const unsigned char* p) { return p[0] < 128 && p[1] < 128 && p[2] < 128; }

long Image::dark_pixels() const {
    long n = 0;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        if (dark(&rgb[i])) ++n;
    }
    return n;
}

long Image::differing_pixels(const Image& other) const {
    // Without a common size pixels cannot be paired, so every pixel of this image counts: 10 x 5
    // against 10 x 6 gives 50.
    if (width != other.width || height != other.height) return static_cast<long>(width) * height;
    long n = 0;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        if (std::memcmp(&rgb[i], &other.rgb[i], 3) != 0) ++n;
    }
    return n;
}

Image Image::rows(int top, int bottom) const {
    Image part;
    // Clipping comes before the offsets are computed: rows(-3, 2) of an image 4 wide copies bytes
    // 0 to 23, two rows of 12.
    top = std::max(top, 0);
    bottom = std::min(bottom, height);
    if (bottom <= top) return part;
    part.width = width;
    part.height = bottom - top;
    std::size_t row = static_cast<std::size_t>(width) * 3;
    part.rgb.assign(rgb.begin() + static_cast<long>(row * top), rgb.begin() + static_cast<long>(row * bottom));
    return part;
}

bool Image::dark_near(int x, int y, int r) const {
    // The search covers a square, not a circle, cut at the image's edges: around (0, 0) with r = 2
    // it looks at columns and rows 0 to 2.
    for (int j = std::max(y - r, 0); j <= std::min(y + r, height - 1); ++j) {
        for (int i = std::max(x - r, 0); i <= std::min(x + r, width - 1); ++i) {
            if (dark(&rgb[(static_cast<std::size_t>(j) * width + i) * 3])) return true;
        }
    }
    return false;
}

Image read_ppm(const std::string& path) {
    std::string data = read_file(path);
    std::size_t at = 0;
    // The next header number, skipping white space and comment lines.
    auto number = [&]() {
        while (at < data.size()) {
            if (data[at] == '#') {
                while (at < data.size() && data[at] != '\n') ++at;
            } else if (std::isspace(static_cast<unsigned char>(data[at]))) {
                ++at;
            } else {
                break;
            }
        }
        long v = 0;
        while (at < data.size() && std::isdigit(static_cast<unsigned char>(data[at]))) {
            v = v * 10 + (data[at++] - '0');
        }
        return v;
    };
    Image img;
    if (data.compare(0, 2, "P6") != 0) return img;
    at = 2;
    long w = number(), h = number(), maxval = number();
    // Exactly one byte is skipped, because a pixel byte may itself have the value of a white space
    // character. After "P6\n2 1\n255\n" the pixels start at offset 11, and 6 bytes must follow.
    ++at;  // the single white space before the pixels
    std::size_t size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3;
    if (w <= 0 || h <= 0 || maxval != 255 || data.size() < at + size) return img;
    img.width = static_cast<int>(w);
    img.height = static_cast<int>(h);
    img.rgb.assign(data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + size));
    return img;
}

namespace {

uint32_t big_endian(const std::string& d, std::size_t at) {
    // The cast to uint8_t comes before widening, as a signed char of 0x80 or more would otherwise
    // fill the upper bits with ones. The bytes 00 00 05 00 give 1280.
    return (uint32_t(uint8_t(d[at])) << 24) | (uint32_t(uint8_t(d[at + 1])) << 16) |
           (uint32_t(uint8_t(d[at + 2])) << 8) | uint32_t(uint8_t(d[at + 3]));
}

// The component of a pixel selected by mask, scaled to 0..255.
unsigned char component(uint32_t pixel, uint32_t mask) {
    // A mask without bits would keep the loop below from ever finding its lowest one.
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    uint32_t max = mask >> shift;
    // Dividing by the largest value the mask can hold stretches narrow components to the full
    // range: mask 0x7c00 gives shift 10 and max 31, so 31 becomes 255 and 16 becomes 131.
    return static_cast<unsigned char>(((pixel & mask) >> shift) * 255 / max);
}

}  // namespace

Image read_xwd(const std::string& path) {
    std::string d = read_file(path);
    Image img;
    if (d.size() < 100) return img;
    auto field = [&](int i) { return big_endian(d, static_cast<std::size_t>(i) * 4); };
    uint32_t header_size = field(0), width = field(4), height = field(5);
    uint32_t byte_order = field(7), bits_per_pixel = field(11), bytes_per_line = field(12);
    uint32_t red = field(14), green = field(15), blue = field(16), ncolors = field(19);
    if (bits_per_pixel != 32 && bits_per_pixel != 24) return img;
    std::size_t start = header_size + static_cast<std::size_t>(ncolors) * 12;
    if (d.size() < start + static_cast<std::size_t>(bytes_per_line) * height) return img;
    img.width = static_cast<int>(width);
    img.height = static_cast<int>(height);
    img.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    std::size_t bytes = bits_per_pixel / 8;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            std::size_t at = start + static_cast<std::size_t>(y) * bytes_per_line + x * bytes;
            uint32_t pixel = 0;
            for (std::size_t b = 0; b < bytes; ++b) {
                uint32_t byte = uint8_t(d[at + b]);
                pixel |= byte_order == 0 ? byte << (8 * b) : byte << (8 * (bytes - 1 - b));
            }
            unsigned char* out = &img.rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            out[0] = component(pixel, red);
            out[1] = component(pixel, green);
            out[2] = component(pixel, blue);
        }
    }
    return img;
}

bool render_postscript(const std::string& ps, const std::string& ppm, std::string& log) {
    std::string out = ppm + ".log";
    std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r50 -sOutputFile='" +
                          ppm + "' '" + ps + "' >'" + out + "' 2>&1";
    int status = std::system(command.c_str());
    log = read_file(out);
    // A zero exit status is not enough: console text containing "Error" also makes the rendering
    // count as failed.
    return status == 0 && log.find("Error") == std::string::npos;
}

namespace {

constexpr int DISPLAY_NUMBER_MS = 20000;  // Xvfb's start on a loaded machine
constexpr int ANSWER_TRIES = 200;         // 50 ms apart

// In a child just forked: ends it when the test process ends, however that
// ends, so that no server or program outlives a test that was killed.
void end_with_parent() {
    // The signal covers a parent that ends later; the getppid test after it covers one that ended
    // before prctl took effect, when the child has already been handed to process 1.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == 1) _exit(127);
}

// The display number Xvfb writes to fd once it listens, "" when it ends or
// stays silent.
std::string read_display_number(int fd) {
    // The time limit applies to each byte anew. When the server ends, its side of the pipe closes,
    // poll wakes up and read returns 0, which ends the loop early.
    std::string number;
    pollfd p{fd, POLLIN, 0};
    char c;
    while (poll(&p, 1, DISPLAY_NUMBER_MS) == 1 && read(fd, &c, 1) == 1 && c != '\n') number += c;
    return number;
}

}  // namespace

// -displayfd lets the server take the first free display number; -noreset
// keeps it from resetting whenever its last client disconnects (a client
// that connects during a reset is refused).
VirtualDisplay::VirtualDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_t pid = fork();
    if (pid == 0) {
        end_with_parent();
        close(fds[0]);
        int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 1);
        dup2(devnull, 2);
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", "1280x1024x24",
               "-dpi", "96", "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent must drop its copy of the write end, or the pipe would stay open after Xvfb died
    // and the read would wait out its full time limit.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return;
    }
    // Set before the number is read, so that the destructor also stops a server that never became
    // ready.
    server_ = pid;
    std::string number = read_display_number(fds[0]);
    close(fds[0]);
    if (number.empty()) return;
    // Ready only once a client gets an answer.
    std::string name = ":" + number;
    // Up to 200 probes with 50 ms between them allow about 10 seconds, plus the time the probes
    // take. If none succeeds, name_ stays empty and ok() is false.
    for (int i = 0; i < ANSWER_TRIES; ++i) {
        std::string probe = "DISPLAY=" + name + " xdotool getdisplaygeometry >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0) {
            name_ = name;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

VirtualDisplay::~VirtualDisplay() {
    // After a failed pipe or fork server_ is still -1, and kill with -1 would signal every process
    // the user may signal.
    if (server_ > 0) stop_process(server_);
}

std::string VirtualDisplay::run(const std::string& command, int* status) const {
    std::string full = "DISPLAY=" + name_ + " " + command;
    std::string output;
    FILE* p = popen(full.c_str(), "r");
    if (p == nullptr) {
        if (status) *status = -1;
        return output;
    }
    std::array<char, 256> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) output.append(buf.data(), n);
    int raw = pclose(p);
    // A status of -1 stands for a shell that did not exit normally, as it does above for one that
    // could not be started.
    if (status) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

// A failure after the fork shows up only as exit status 127 of the child, not in the returned pid.
// The directory changes before log is opened and argv[0] is executed, so relative paths for both
// start from dir; execv does not search PATH.
pid_t VirtualDisplay::start(const std::vector<std::string>& argv, const std::string& dir,
                            const std::string& log) const {
    pid_t pid = fork();
    if (pid == 0) {
        end_with_parent();
        setenv("DISPLAY", name_.c_str(), 1);
        // Under AddressSanitizer: the GL driver leaves allocations behind in
        // a library it has unloaded by then, which the leak check reports
        // at every exit. The batch program's tests check the core for leaks.
        const char* asan = std::getenv("ASAN_OPTIONS");
        // Appending keeps options already set: "abort_on_error=1" becomes
        // "abort_on_error=1:detect_leaks=0". Only the child's environment changes.
        setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
        if (chdir(dir.c_str()) != 0) _exit(127);
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

// The pid must be a child of this process that has not been reaped yet. It gets about one second,
// 50 waits of 20 ms, to end after SIGTERM; then SIGKILL, which cannot be caught, lets the final
// blocking waitpid return.
void stop_process(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}
