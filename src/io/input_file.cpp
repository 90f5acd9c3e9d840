// The parameter file's name, the opening of the files it names and the
// identities of the files a run reads.
#include "io/input_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "base/error.h"

std::string parameter_file = "TestMesh.par";

namespace {

// Device and inode of every regular file opened as an input of the run.
std::vector<std::pair<dev_t, ino_t>> input_identities;

// fopen's "r" also opens a folder; one is refused here as unreadable.
std::FILE* open_for_reading(const std::string& name) {
    std::FILE* file = std::fopen(name.c_str(), "r");
    if (!file) return nullptr;
    struct stat st;
    if (fstat(fileno(file), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            std::fclose(file);
            errno = EISDIR;
            return nullptr;
        }
        if (S_ISREG(st.st_mode)) input_identities.emplace_back(st.st_dev, st.st_ino);
    }
    return file;
}

// The parameter file's folder with its trailing '/', empty for the current one.
std::string parameter_folder() {
    std::size_t slash = parameter_file.rfind('/');
    return slash == std::string::npos ? std::string() : parameter_file.substr(0, slash + 1);
}

}  // namespace

void report_cannot_open(const std::string& name, int error) {
    report_error(Message::FileNotFound, cannot_open_line(name, error));
}

std::FILE* open_parameter_file(const std::string& name) {
    if (std::FILE* file = open_for_reading(name)) return file;
    report_cannot_open(name, errno);
}

std::FILE* open_input_file(const std::string& name) {
    if (std::FILE* file = open_for_reading(name)) return file;
    int error = errno;
    std::string folder = parameter_folder();
    if (!name.empty() && name[0] != '/' && !folder.empty()) {
        if (std::FILE* file = open_for_reading(folder + name)) return file;
        // Not found here nor there: the reason is the one for the name as
        // written; a file found beside the parameter file gives its own.
        if (errno != ENOENT) error = errno;
    }
    report_cannot_open(name, error);
}

bool is_input_of_this_run(const std::string& name) {
    struct stat st;
    if (stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    for (const auto& [device, inode] : input_identities)
        if (device == st.st_dev && inode == st.st_ino) return true;
    return false;
}

void reset_input_files() { input_identities.clear(); }
