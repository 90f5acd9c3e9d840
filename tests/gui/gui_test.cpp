// Drives the window program on a virtual X display: the menu, the mouse and
// the Home key, checked on window dumps and on the PostScript pages.
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"
#include "x_session.h"

namespace {

// Entries of the viewer's menu, top to bottom.
enum MenuEntry { OUTPUT_PS = 0, BOUNDING_BOX, FIT_GEOMETRY, SUBMESH, CONTOUR, MESH };

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool file_exists(const std::string& path) { return std::ifstream(path).good(); }

// Copies an example file into dir.
void copy_example(const ScratchDir& dir, const std::string& name) {
    dir.write(name, read_file(std::string(KIROM_SOURCE_DIR) + "/examples/" + name));
}

// Waits until a hardcopy has been written to its end ("showpage Gr"), so
// that the program is not ended while it writes.
void wait_for_hardcopy(const std::string& path) {
    for (int i = 0; i < 100 && read_file(path).find("showpage Gr") == std::string::npos; ++i) pause_ms(100);
}

// Element count from the second line of a mesh file, 0 when unreadable.
long mesh_elements(const std::string& path) {
    std::istringstream in(read_file(path));
    std::string first;
    long nodes = 0, elements = 0;
    std::getline(in, first);
    in >> nodes >> elements;
    return elements;
}

// The window program running on a virtual display, meshing param in dir.
class KiromWindow {
public:
    KiromWindow(const VirtualDisplay& x, const ScratchDir& dir, const std::string& param)
        : x_(x), dir_(dir) {
#ifdef KIROM_WINDOW_PATH
        pid_ = x.start({KIROM_WINDOW_PATH, param}, dir.dir(), dir.path("kirom.log"));
#endif
    }
    ~KiromWindow() {
        if (pid_ > 0) stop_process(pid_);
    }

    // Waits for the window and for the pipeline (which ends by writing
    // mesh_file) and for the viewer's first picture.
    bool ready(const std::string& mesh_file) {
        for (int i = 0; i < 100 && window_.empty(); ++i) {
            std::string ids = x_.run("xdotool search --name '^K I R O M - ' 2>/dev/null");
            window_ = ids.substr(0, ids.find('\n'));
            if (window_.empty()) pause_ms(100);
        }
        if (window_.empty()) return false;
        std::istringstream geometry(x_.run("xdotool getwindowgeometry --shell " + window_));
        for (std::string line; std::getline(geometry, line);) {
            if (line.rfind("X=", 0) == 0) left_ = std::stoi(line.substr(2));
            if (line.rfind("Y=", 0) == 0) top_ = std::stoi(line.substr(2));
            if (line.rfind("WIDTH=", 0) == 0) width_ = std::stoi(line.substr(6));
            if (line.rfind("HEIGHT=", 0) == 0) height_ = std::stoi(line.substr(7));
        }
        for (int i = 0; i < 100 && !file_exists(dir_.path(mesh_file)); ++i) pause_ms(100);
        return width_ > 0 && height_ > 0 && file_exists(dir_.path(mesh_file));
    }

    int width() const { return width_; }
    int height() const { return height_; }
    std::string title() const {
        std::string name = x_.run("xdotool getwindowname " + window_);
        return name.substr(0, name.find('\n'));
    }
    // True while the program has not ended.
    bool running() const {
        int status;
        return pid_ > 0 && waitpid(pid_, &status, WNOHANG) == 0;
    }

    // Opens the menu with the right button at window point (40, 40) and
    // releases it over entry e (about 25 pixels each inside a 2-pixel border).
    // The pointer moves over the menu only once it is mapped, so that the
    // motion reaches it; the call returns once the menu has closed.
    void menu(MenuEntry e) {
        int x = left_ + 40, y = top_ + 40;
        int ey = y + 2 + 25 * static_cast<int>(e) + 12;
        x_.run("xdotool mousemove " + pos(x, y) + " mousedown 3");
        for (int i = 0; i < 50 && !menu_visible(); ++i) pause_ms(100);
        x_.run("xdotool mousemove " + pos(x + 20, y + 14) + " sleep 0.2 mousemove " +
               pos(x + 30, ey) + " sleep 0.2 mouseup 3");
        for (int i = 0; i < 50 && menu_visible(); ++i) pause_ms(100);
    }

    // Left-button drag between two window points, without modifier keys.
    void drag(int x0, int y0, int x1, int y1) {
        std::string path = "xdotool mousemove " + pos(left_ + x0, top_ + y0) + " mousedown 1";
        for (int k = 1; k <= 4; ++k) {
            path += " sleep 0.1 mousemove " +
                    pos(left_ + x0 + (x1 - x0) * k / 4, top_ + y0 + (y1 - y0) * k / 4);
        }
        x_.run(path + " sleep 0.1 mouseup 1");
    }

    // Presses a key with the pointer inside the window (keys only reach it then).
    void key(const std::string& name) {
        x_.run("xdotool mousemove " + pos(left_ + width_ / 2, top_ + height_ / 2) + " key " + name);
    }

    // The window's picture once it has stopped changing.
    Image screenshot() {
        Image last = dump();
        for (int i = 0; i < 30; ++i) {
            pause_ms(150);
            Image next = dump();
            if (next.differing_pixels(last) == 0) return next;
            last = next;
        }
        return last;
    }

    // The picture once it differs from before and has stopped changing.
    Image changed_from(const Image& before) {
        for (int i = 0; i < 50 && dump().differing_pixels(before) == 0; ++i) pause_ms(100);
        return screenshot();
    }

private:
    static std::string pos(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

    bool menu_visible() const {
        return !x_.run("xdotool search --onlyvisible --name '^freeglut menu$' 2>/dev/null").empty();
    }

    Image dump() const {
        std::string file = dir_.path("window.xwd");
        x_.run("xwd -silent -id " + window_ + " -out '" + file + "'");
        return read_xwd(file);
    }

    const VirtualDisplay& x_;
    const ScratchDir& dir_;
    pid_t pid_ = -1;
    std::string window_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

class WindowProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef KIROM_WINDOW_PATH
        GTEST_SKIP() << "the window program is not built";
#else
        std::string missing;
        if (!programs_available({"Xvfb", "xdotool", "xwd", "gs"}, missing)) {
            GTEST_SKIP() << "skipped: missing " << missing;
        }
        display_ = std::make_unique<VirtualDisplay>();
        if (!display_->ok()) GTEST_SKIP() << "skipped: Xvfb did not start";
#endif
    }

    // Renders a hardcopy; expects Ghostscript to accept it and returns the page.
    Image page(const ScratchDir& dir, const std::string& ps) {
        std::string log;
        EXPECT_TRUE(render_postscript(dir.path(ps), dir.path(ps + ".ppm"), log)) << ps << "\n" << log;
        return read_ppm(dir.path(ps + ".ppm"));
    }

    std::unique_ptr<VirtualDisplay> display_;
};

// The bounding box of the nodes of a mesh file: x0, x1, y0, y1.
std::vector<double> mesh_box(const std::string& path) {
    std::istringstream in(read_file(path));
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    std::vector<double> box{1e9, -1e9, 1e9, -1e9};
    while (std::getline(in, line)) {
        int number;
        double x, y, z;
        if (line.find("quad") != std::string::npos) continue;
        if (std::sscanf(line.c_str(), "%d %lf %lf %lf", &number, &x, &y, &z) != 4) continue;
        box = {std::min(box[0], x), std::max(box[1], x), std::min(box[2], y), std::max(box[3], y)};
    }
    return box;
}

TEST_F(WindowProgramTest, WindowIsTitledAndSizedAfterTheGeometryAndOutlivesThePipeline) {
    ScratchDir dir;
    copy_example(dir, "plate.dat");
    copy_example(dir, "plate.par");
    KiromWindow w(*display_, dir, "plate.par");
    ASSERT_TRUE(w.ready("plate.inp")) << read_file(dir.path("kirom.log"));
    EXPECT_EQ(w.title(), "K I R O M - plate.par");
    // Wider than high: 720 pixels wide, as high as the boundary's box asks.
    std::vector<double> box = mesh_box(dir.path("plate.inp"));
    int expected_height = static_cast<int>(720 * (box[3] - box[2]) / (box[1] - box[0]));
    EXPECT_EQ(w.width(), 720);
    EXPECT_NEAR(w.height(), expected_height, 1);
    EXPECT_GT(mesh_elements(dir.path("plate.inp")), 0);
    EXPECT_GT(w.screenshot().dark_pixels(), 500);  // the mesh is drawn
    pause_ms(500);
    EXPECT_TRUE(w.running());
}

TEST_F(WindowProgramTest, OutputPsFileWritesNumberedHardcopiesLikeTheBatchProgram) {
    ScratchDir dir;
    copy_example(dir, "plate.dat");
    dir.write("run.par", "Contour plate.dat\nOutput run.inp\n");
    {
        KiromWindow w(*display_, dir, "run.par");
        ASSERT_TRUE(w.ready("run.inp")) << read_file(dir.path("kirom.log"));
        for (int i = 0; i < 3; ++i) w.menu(OUTPUT_PS);
        wait_for_hardcopy(dir.path("output_3.ps"));
    }
    for (const char* name : {"output_1.ps", "output_2.ps", "output_3.ps"}) {
        EXPECT_TRUE(file_exists(dir.path(name))) << name;
    }
    EXPECT_FALSE(file_exists(dir.path("output_4.ps")));

    // The first hardcopy is the one the batch program writes after the pipeline.
    ScratchDir batch;
    copy_example(batch, "plate.dat");
    batch.write("run.par", "Contour plate.dat\nOutput run.inp\n");
    BatchRun run = run_batch(batch.dir(), {"--postscript", "run.par"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(batch.path("output_1.ps")), read_file(dir.path("output_1.ps")));

    bool meshed = mesh_elements(dir.path("run.inp")) > 0;
    for (const char* name : {"output_1.ps", "output_2.ps", "output_3.ps"}) {
        Image p = page(dir, name);
        EXPECT_GT(p.width, 0) << name;
        if (meshed) {
            EXPECT_GT(p.dark_pixels(), 1000) << name;
        }
    }
}

TEST_F(WindowProgramTest, MeshOffHidesTheElementsOnScreenButNotInTheHardcopy) {
    ScratchDir dir;
    copy_example(dir, "plate.dat");
    copy_example(dir, "plate.par");
    KiromWindow w(*display_, dir, "plate.par");
    ASSERT_TRUE(w.ready("plate.inp")) << read_file(dir.path("kirom.log"));
    bool meshed = mesh_elements(dir.path("plate.inp")) > 0;

    Image shown = w.screenshot();
    ASSERT_EQ(shown.width, w.width());
    if (meshed) {
        EXPECT_GT(shown.dark_pixels(), 500);
    }
    w.menu(MESH);
    Image hidden = meshed ? w.changed_from(shown) : w.screenshot();
    EXPECT_EQ(hidden.dark_pixels(), 0);  // Contour and Submesh start hidden too

    for (int i = 0; i < 3; ++i) w.menu(OUTPUT_PS);
    wait_for_hardcopy(dir.path("plate_3.ps"));
    for (const char* name : {"plate_1.ps", "plate_2.ps", "plate_3.ps"}) {
        ASSERT_TRUE(file_exists(dir.path(name))) << name;
        std::string text = read_file(dir.path(name));
        Image p = page(dir, name);
        if (meshed) {
            EXPECT_NE(text.find(" l\n"), std::string::npos) << name;
            EXPECT_GT(p.dark_pixels(), 1000) << name;
        }
    }
    EXPECT_FALSE(file_exists(dir.path("output_1.ps")));
}

TEST_F(WindowProgramTest, HomeRestoresTheViewAfterAZoom) {
    ScratchDir dir;
    copy_example(dir, "plate.dat");
    copy_example(dir, "plate.par");
    KiromWindow w(*display_, dir, "plate.par");
    ASSERT_TRUE(w.ready("plate.inp")) << read_file(dir.path("kirom.log"));
    // Only the boundary: it is there whatever the mesher made.
    w.menu(MESH);
    w.menu(CONTOUR);
    Image whole = w.screenshot();
    ASSERT_GT(whole.dark_pixels(), 200);

    w.drag(w.width() / 4, w.height() / 4, w.width() / 2, w.height() / 2);
    Image zoomed = w.changed_from(whole);
    long moved = zoomed.differing_pixels(whole);
    EXPECT_GT(moved, 200);

    w.key("Home");
    Image home = w.changed_from(zoomed);
    // Home fits the geometry to the window's proportions, which differ from
    // the first view's by less than a pixel.
    EXPECT_LT(home.differing_pixels(whole), moved / 4);
    EXPECT_GT(home.dark_pixels(), whole.dark_pixels() * 9 / 10);
}

}  // namespace
