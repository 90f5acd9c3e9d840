// OutputFile: buffered writing under a temporary name, renamed when complete.
#include "io/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "base/console.h"
#include "base/error.h"
#include "base/unfinished_files.h"
#include "io/input_file.h"

namespace {

// "DIR/.NAME.XXXXXX" beside "DIR/NAME", as mkstemp wants it.
std::string temp_template(const std::string& name) {
    // For "out/mesh.inp" the slash is at 3 and base is 4, giving "out/.mesh.inp.XXXXXX"; staying
    // in the target's folder lets rename replace the target in one step.
    std::size_t slash = name.rfind('/');
    std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    return name.substr(0, base) + "." + name.substr(base) + ".XXXXXX";
}

// The mode a file made by fopen would get: the existing file's, or 0666
// less the umask.
mode_t new_file_mode(const struct stat* existing) {
    if (existing) return existing->st_mode & 07777;
    // The umask can only be read by setting it, so it is zeroed and put back at once; a mask of
    // 022 gives 0644.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void refuse_input_as_output(const std::string& name) {
    if (is_input_of_this_run(name))
        report_error(Message::CannotOpenOutputFile, "  \"" + name + "\" is an input of this run");
}

OutputFile::~OutputFile() { discard(); }

bool OutputFile::open(const std::string& name) {
    discard();
    refuse_input_as_output(name);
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
                const int error = errno;
                ::close(fd);
                std::remove(temp.c_str());
                errno = error;
                return false;
            }
            temp_name_ = temp;
            note_unfinished_file(temp_name_);
        }
    }
    // Special files, and folders where no temporary file can be made, are
    // written in place.
    if (!file_) file_ = std::fopen(name.c_str(), "w");
    if (!file_) return false;
    std::setvbuf(file_, nullptr, _IONBF, 0);
    target_ = Target::File;
    return true;
}

void OutputFile::open_or_fail(const std::string& name) {
    if (!open(name)) report_error(Message::CannotOpenOutputFile, cannot_open_line(name, errno ? errno : EIO));
}

void OutputFile::open_stdout() {
    discard();
    if (!buffer_) buffer_.reset(new char[SIZE]);
    name_ = "stdout";
    target_ = Target::Console;
}

void OutputFile::open_memory() {
    discard();
    if (!buffer_) buffer_.reset(new char[SIZE]);
    name_ = "memory";
    memory_.clear();
    target_ = Target::Memory;
}

void OutputFile::write_out(const char* data, std::size_t size) {
    // After a kept failure all further output is dropped, while flush still empties the buffer so
    // that put goes on working.
    if (kept_error_ != 0) return;
    errno = 0;
    bool written = true;
    if (target_ == Target::File)
        written = std::fwrite(data, 1, size, file_) == size;
    else if (target_ == Target::Console)
        written = console_write(ConsoleStream::Output, data, size);
    else
        memory_.append(data, size);
    if (written) return;
    // errno was cleared above, so a zero here means no reason was given, and EIO stands in.
    const int error = errno ? errno : EIO;
    if (!keep_failures_) fail(error);
    kept_error_ = error;
}

void OutputFile::keep_failures(bool on) {
    keep_failures_ = on;
    if (!on && kept_error_ != 0) fail(kept_error_);
}

void OutputFile::flush() {
    write_out(buffer_.get(), used_);
    used_ = 0;
}

void OutputFile::fail(int error) {
    // discard leaves name_ alone, so the report can still name the file.
    discard();
    report_write_error(name_, error);
}

void OutputFile::close() {
    flush();
    buffer_.reset();
    errno = 0;
    // target_ and file_ are cleared before the calls that can fail, so that the discard inside
    // fail does not close the file a second time.
    Target target = target_;
    target_ = Target::None;
    if (target == Target::Console && !console_flush_output()) fail(errno ? errno : EIO);
    if (target != Target::File) return;
    std::FILE* f = file_;
    file_ = nullptr;
    if (std::fclose(f) != 0) fail(errno ? errno : EIO);
}

void OutputFile::publish() {
    if (temp_name_.empty()) return;
    if (std::rename(temp_name_.c_str(), name_.c_str()) != 0) fail(errno);
    forget_unfinished_file(temp_name_);
    // With the name cleared, a later discard or the destructor has nothing to remove.
    temp_name_.clear();
}

void OutputFile::discard() {
    used_ = 0;
    keep_failures_ = false;
    kept_error_ = 0;
    if (file_) std::fclose(file_);
    if (target_ == Target::Console && console_is_process()) std::clearerr(stdout);
    file_ = nullptr;
    target_ = Target::None;
    if (temp_name_.empty()) return;
    std::remove(temp_name_.c_str());
    forget_unfinished_file(temp_name_);
    temp_name_.clear();
}
