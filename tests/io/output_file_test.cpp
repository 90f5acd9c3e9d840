/*
 * Checks how OutputFile puts a file in place. For an ordinary path, open starts a hidden file in
 * the same folder, the put calls fill it, and finish gives it the wanted name, so an old file
 * stays whole until then. Work that was never finished leaves nothing behind when the program
 * stops. Devices are written directly, and the last test runs the batch program to see that a full
 * device turns into exit status 1.
 */
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "io/output_file.h"
#include "test_support.h"

namespace {

using OutputFileTest = KiromTest;

// Returns the permission bits without the file type, or 0 when the file is missing, which cannot
// pass for the modes expected below.
mode_t mode_of(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST_F(OutputFileTest, FileTakesItsNameOnlyWhenFinished) {
    ScratchDir dir;
    dir.write("old.txt", "old text\n");
    OutputFile f;
    ASSERT_TRUE(f.open(dir.path("old.txt")));
    f.put("new text\n");
    f.put_fixed(0.5, 4, 1);
    // Meanwhile the old file is whole, and the new one is a hidden file.
    EXPECT_EQ(read_file(dir.path("old.txt")), "old text\n");
    ASSERT_EQ(files_in(dir.dir()).size(), 2u);
    // The hidden name is the final name between two dots, followed by more characters. Index 0
    // relies on files_in listing the name with the leading dot first.
    EXPECT_EQ(files_in(dir.dir())[0].substr(0, 9), ".old.txt.");
    f.finish();
    // The 0.5 written in a width of 4 with one decimal arrives as a blank and three characters.
    EXPECT_EQ(read_file(dir.path("old.txt")), "new text\n 0.5");
    EXPECT_EQ(files_in(dir.dir()), std::vector<std::string>{"old.txt"});
}

TEST_F(OutputFileTest, UnfinishedFilesAreGoneWhenTheProgramStops) {
    ScratchDir dir;
    OutputFile f, g;
    ASSERT_TRUE(f.open(dir.path("a.txt")));
    ASSERT_TRUE(g.open(dir.path("b.txt")));
    f.put("a");
    g.put("b");
    // Closing is not finishing: g must not appear under its name either. One file is left open and
    // one closed to cover both states.
    g.close();
    EXPECT_EQ(exit_status_of([] { report_error(Message::CannotOpenOutputFile); }), 1);
    EXPECT_EQ(files_in(dir.dir()), std::vector<std::string>{});
}

TEST_F(OutputFileTest, ReplacedFileKeepsItsModeAndNewFilesGetTheUsualOne) {
    ScratchDir dir;
    dir.write("kept.txt", "x");
    ASSERT_EQ(chmod(dir.path("kept.txt").c_str(), 0640), 0);
    OutputFile f;
    ASSERT_TRUE(f.open(dir.path("kept.txt")));
    f.finish();
    EXPECT_EQ(mode_of(dir.path("kept.txt")), 0640u);
    // With mask 022 a new file's usual 0666 becomes 0644. The mask belongs to the whole process,
    // so it is put back afterwards.
    mode_t mask = umask(022);
    ASSERT_TRUE(f.open(dir.path("new.txt")));
    f.finish();
    umask(mask);
    EXPECT_EQ(mode_of(dir.path("new.txt")), 0644u);
}

TEST_F(OutputFileTest, FilesThatCannotBeWrittenCannotBeOpened) {
    ScratchDir dir;
    OutputFile f;
    EXPECT_FALSE(f.open(dir.path("no/such/folder/x.txt")));
    // Root may write to files whatever their mode, so the read-only check has no meaning for that
    // user.
    if (getuid() != 0) {
        dir.write("read_only.txt", "x");
        ASSERT_EQ(chmod(dir.path("read_only.txt").c_str(), 0444), 0);
        // Renaming over a file needs write permission on its folder, not on the file, so open
        // itself has to refuse a read-only target.
        EXPECT_FALSE(f.open(dir.path("read_only.txt")));
        EXPECT_EQ(read_file(dir.path("read_only.txt")), "x");
    }
}

// A device cannot take a renamed file: it is written in place, and its
// errors still end the run.
TEST_F(OutputFileTest, WriteErrorOnADeviceEndsWithStatusOneAndSaysWhy) {
    OutputFile f;
    ASSERT_TRUE(f.open("/dev/full"));
    // This call does not end the run; the failure comes out in finish.
    f.put("text");
    testing::internal::CaptureStderr();
    EXPECT_EQ(exit_status_of([&] { f.finish(); }), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "  cannot write \"/dev/full\": No space left on device\n");
    // The same object can be opened again after a failed finish.
    ASSERT_TRUE(f.open("/dev/null"));
    f.put("text");
    f.finish();
}

// kirom-batch with the mesh going to a full device, as a file or as the
// standard output stream.
TEST(OutputFileBatch, MeshToAFullDeviceEndsWithStatusOne) {
    ScratchDir dir;
    dir.write("square.dat", "1\n0\n4\n0 0 0.5 0\n1 0 0.5 0\nlin\n1 1 0.5 0\nlin\n0 1 0.5 0\nlin\n");
    dir.write("to_device.par", "Contour square.dat\nNoDraw\nOutput /dev/full\n");
    BatchRun r = run_batch(dir.dir(), {"to_device.par"});
    // The mesh itself was completed and found valid, so status 1 comes from the writing alone.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(".. Mesh valid for the finite element method.\n  cannot write \"/dev/full\": "
                         "No space left on device\n"),
              std::string::npos)
        << r.err;
    dir.write("to_stdout.par", "Contour square.dat\nNoDraw\nOutput\n");
    // A shell is used so that standard output itself is the full device; the messages go to a
    // separate file to be read back.
    std::string command = "cd '" + dir.dir() + "' && '" KIROM_BATCH_PATH "' to_stdout.par >/dev/full 2>err.txt";
    int raw = std::system(command.c_str());
    // std::system returns a wait status, so the exit code may be taken only after a normal exit is
    // confirmed.
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << raw;
    EXPECT_NE(read_file(dir.path("err.txt")).find("  cannot write \"stdout\": No space left on device\n"),
              std::string::npos);

    // On two workers, 80 000 nodes are written a wave of rows at a time
    // while the next wave is formatted: the failure is told once, at the end.
    dir.write("fine.dat", "1\n0\n4\n0 0 0.0035 0\n1 0 0.0035 0\nlin\n1 1 0.0035 0\nlin\n0 1 0.0035 0\nlin\nlin\n");
    dir.write("fine.par", "Contour fine.dat\nNoDraw\nOutput /dev/full\n");
    r = run_batch(dir.dir(), {"-j", "2", "fine.par"});
    EXPECT_EQ(r.status, 1);
    const std::string told = "  cannot write \"/dev/full\": No space left on device\n";
    const size_t at = r.err.find(told);
    EXPECT_NE(at, std::string::npos) << r.err;
    // Searching from one past the first hit proves that there is no second one. If the first
    // search found nothing, at + 1 wraps to 0 and the line before has already failed.
    EXPECT_EQ(r.err.find(told, at + 1), std::string::npos) << r.err;
}

}  // namespace
