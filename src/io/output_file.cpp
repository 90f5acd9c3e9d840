#include "io/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "run/error.h"
#include "run/unfinished_files.h"

namespace {

// "DIR/.NAME.XXXXXX" beside "DIR/NAME", as mkstemp wants it.
std::string temp_template(const std::string& name) {
    std::size_t slash = name.rfind('/');
    std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    return name.substr(0, base) + "." + name.substr(base) + ".XXXXXX";
}

// The mode a file made by fopen would get: the existing file's, or 0666
// less the umask.
mode_t new_file_mode(const struct stat* existing) {
    if (existing) return existing->st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

OutputFile::~OutputFile() { discard(); }

bool OutputFile::open(const std::string& name) {
    discard();
    if (!buffer_) buffer_.reset(new char[SIZE]);
    name_ = name;
    struct stat st;
    bool exists = lstat(name.c_str(), &st) == 0;
    // A file that may not be written keeps failing as fopen would fail.
    if (exists && S_ISREG(st.st_mode) && access(name.c_str(), W_OK) != 0) return false;
    if (!exists || S_ISREG(st.st_mode)) {
        std::string temp = temp_template(name);
        int fd = mkstemp(temp.data());
        if (fd >= 0) {
            fchmod(fd, new_file_mode(exists ? &st : nullptr));
            file_ = fdopen(fd, "w");
            if (!file_) {
                ::close(fd);
                std::remove(temp.c_str());
                return false;
            }
            temp_name_ = temp;
            note_unfinished_file(temp_name_);
        }
    }
    // Special files, and folders where no temporary file can be made, are
    // written in place.
    if (!file_) file_ = std::fopen(name.c_str(), "w");
    if (file_) std::setvbuf(file_, nullptr, _IONBF, 0);
    return file_ != nullptr;
}

void OutputFile::open_stdout() {
    discard();
    if (!buffer_) buffer_.reset(new char[SIZE]);
    name_ = "stdout";
    file_ = stdout;
}

void OutputFile::write_out(const char* data, std::size_t size) {
    errno = 0;
    if (std::fwrite(data, 1, size, file_) != size) fail(errno ? errno : EIO);
}

void OutputFile::flush() {
    write_out(buffer_.get(), used_);
    used_ = 0;
}

void OutputFile::fail(int error) {
    discard();
    report_write_error(name_, error);
}

void OutputFile::close() {
    flush();
    buffer_.reset();
    errno = 0;
    if (file_ == stdout) {
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) fail(errno ? errno : EIO);
        file_ = nullptr;
        return;
    }
    std::FILE* f = file_;
    file_ = nullptr;
    if (std::fclose(f) != 0) fail(errno ? errno : EIO);
}

void OutputFile::publish() {
    if (temp_name_.empty()) return;
    if (std::rename(temp_name_.c_str(), name_.c_str()) != 0) fail(errno);
    forget_unfinished_file(temp_name_);
    temp_name_.clear();
}

void OutputFile::discard() {
    used_ = 0;
    if (file_ && file_ != stdout) std::fclose(file_);
    if (file_ == stdout) std::clearerr(stdout);
    file_ = nullptr;
    if (temp_name_.empty()) return;
    std::remove(temp_name_.c_str());
    forget_unfinished_file(temp_name_);
    temp_name_.clear();
}
