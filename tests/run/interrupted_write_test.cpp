// A signal that ends kirom-batch in the middle of writing a large mesh file
// leaves no temporary file and no half-written mesh: the old file stays, and
// the process ends as the signal ends it.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "test_support.h"

namespace {

// A unit square at size 0.001: 10^6 elements, a mesh file of about 100 MB.
// Under the checks after every stage (the sanitizer build) such a run takes
// minutes; there the square is meshed at 0.004, 62,500 elements and a mesh
// file of about 7 MB, still written in several pieces.
#ifdef KIROM_CHECKS
const std::string SIZE = "0.004";
#else
const std::string SIZE = "0.001";
#endif
const std::string LARGE = "1\n0\n4\n0 0 " + SIZE + " 0\n1 0 " + SIZE + " 0\nlin\n1 1 " + SIZE + " 0\nlin\n0 1 " +
                          SIZE + " 0\nlin\nlin\n";
const char* const OLD_MESH = "# Resultats del nou Kirom.\n 4 1 0 0 0\n1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n1 0 quad 1 2 3 4\n";

// The mesh file's temporary name in dir, empty when there is none.
std::string temporary_in(const std::string& dir) {
    std::string found;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name).rfind(".big.inp.", 0) == 0) found = e->d_name;
        closedir(d);
    }
    return found;
}

off_t size_of(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

// Starts kirom-batch in dir with the signals at their defaults, as from a
// shell in the foreground; with file_limit > 0, files may grow to that size.
pid_t start_batch(const std::string& dir, rlim_t file_limit) {
    pid_t child = fork();
    if (child != 0) return child;
    if (chdir(dir.c_str()) != 0) _exit(127);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) signal(s, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (file_limit > 0) {
        rlimit limit{file_limit, file_limit};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    execl(KIROM_BATCH_PATH, "kirom-batch", "-j", "2", "big.par", static_cast<char*>(nullptr));
    _exit(127);
}

struct Interrupted {
    int signal_number;
    std::unique_ptr<ScratchDir> dir;
    pid_t pid = 0;
    off_t seen = 0;     // the temporary file's size when first seen
    bool sent = false;  // the signal, once the file has grown past `seen`
    int status = 0;
    bool ended = false;
};

TEST(InterruptedWrite, SignalsDuringTheMeshFileRemoveItsTemporaryAndEndAsTheSignalDoes) {
    std::vector<Interrupted> runs;
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) {
        Interrupted r{s, std::make_unique<ScratchDir>()};
        r.dir->write("big.cnt", LARGE);
        r.dir->write("big.par", "Contour big.cnt\nOutput big.inp\n");
        r.dir->write("big.inp", OLD_MESH);
        // SIGXFSZ comes from the system once the file passes 1 MiB.
        r.pid = start_batch(r.dir->dir(), s == SIGXFSZ ? rlim_t{1} << 20 : 0);
        ASSERT_GT(r.pid, 0);
        runs.push_back(std::move(r));
    }
    // The runs go on side by side: each is signalled once its temporary file
    // is there and has grown, so that the signal falls inside the write.
    for (std::size_t left = runs.size(); left > 0;) {
        for (Interrupted& r : runs) {
            if (r.ended) continue;
            if (waitpid(r.pid, &r.status, WNOHANG) == r.pid) {
                r.ended = true;
                left -= 1;
                continue;
            }
            if (r.sent || r.signal_number == SIGXFSZ) continue;
            const std::string temp = temporary_in(r.dir->dir());
            const off_t size = temp.empty() ? -1 : size_of(r.dir->path(temp));
            if (size <= 0) continue;
            if (r.seen == 0) {
                r.seen = size;
            } else if (size > r.seen) {
                kill(r.pid, r.signal_number);
                r.sent = true;
            }
        }
        usleep(200);
    }
    for (const Interrupted& r : runs) {
        const char* name = strsignal(r.signal_number);
        EXPECT_TRUE(r.sent || r.signal_number == SIGXFSZ) << name << ": the run ended before it was signalled";
        ASSERT_TRUE(WIFSIGNALED(r.status)) << name << ": exit status " << WEXITSTATUS(r.status);
        EXPECT_EQ(WTERMSIG(r.status), r.signal_number) << name;
        EXPECT_EQ(temporary_in(r.dir->dir()), "") << name;
        EXPECT_EQ(read_file(r.dir->path("big.inp")), OLD_MESH) << name;
    }
}

}  // namespace
