// Drives the window program on a virtual X display: the menu, the mouse, the
// wheel, the keys and closing the window, checked on window dumps, on the
// PostScript pages and on the program's exit status.
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "test_support.h"
#include "viewer/status_line.h"
#include "window_close.h"
#include "x_session.h"

namespace {

// Entries of the viewer's menu, top to bottom.
enum MenuEntry { OUTPUT_PS = 0, BOUNDING_BOX, FIT_GEOMETRY, SUBMESH, CONTOUR, MESH, CODES };

// The two parts of the window: the picture and the status bar below it.
enum class Part { PICTURE, BAR };

constexpr int WHEEL_UP = 4, WHEEL_DOWN = 5;  // X pointer buttons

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
#else
        (void)param;
#endif
    }
    ~KiromWindow() {
        if (pid_ > 0 && !ended_) stop_process(pid_);
    }

    // Waits for the window, for the pipeline (which ends by writing
    // mesh_file) and for the viewer, which draws the status bar.
    bool ready(const std::string& mesh_file) {
        for (int i = 0; i < 200 && window_.empty(); ++i) {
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
        if (width_ <= 0 || height_ <= STATUS_BAR_HEIGHT) return false;
        for (int i = 0; i < 200 && !file_exists(dir_.path(mesh_file)); ++i) pause_ms(100);
        for (int i = 0; i < 200 && part(dump(), Part::BAR).dark_pixels() == 0; ++i) pause_ms(100);
        return file_exists(dir_.path(mesh_file)) && part(dump(), Part::BAR).dark_pixels() > 0;
    }

    int width() const { return width_; }
    int height() const { return height_; }
    int picture_height() const { return height_ - STATUS_BAR_HEIGHT; }
    std::string title() const {
        std::string name = x_.run("xdotool getwindowname " + window_);
        return name.substr(0, name.find('\n'));
    }
    // True while the program has not ended.
    bool running() { return !ended(0); }
    // The exit status once the program has ended within ms milliseconds;
    // -1 while it runs, 128 + the signal when a signal ended it.
    int exit_status(int ms) { return ended(ms) ? status_ : -1; }

    // Opens the menu with the right button at window point (40, 40) and
    // releases it over entry e (about 25 pixels each inside a 2-pixel border).
    // The pointer moves over the menu only once it is mapped, so that the
    // motion reaches it; the call returns once the menu has closed.
    void menu(MenuEntry e) {
        release_menu_over(e);
        for (int i = 0; i < 50 && menu_visible(); ++i) pause_ms(100);
    }
    // The same, returning as soon as the button is released.
    void release_menu_over(MenuEntry e) {
        int x = left_ + 40, y = top_ + 40;
        int ey = y + 2 + 25 * static_cast<int>(e) + 12;
        x_.run("xdotool mousemove " + pos(x, y) + " mousedown 3");
        for (int i = 0; i < 50 && !menu_visible(); ++i) pause_ms(100);
        x_.run("xdotool mousemove " + pos(x + 20, y + 14) + " sleep 0.2 mousemove " +
               pos(x + 30, ey) + " sleep 0.2 mouseup 3");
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

    void point_at(int x, int y) { x_.run("xdotool mousemove " + pos(left_ + x, top_ + y)); }

    // Turns the wheel `steps` times with the pointer at window point (x, y).
    void wheel(int x, int y, int button, int steps) {
        std::string command = "xdotool mousemove " + pos(left_ + x, top_ + y);
        for (int i = 0; i < steps; ++i) command += " sleep 0.05 click " + std::to_string(button);
        x_.run(command);
    }

    // Closes the window as a window manager's close button does.
    bool close() { return request_window_close(x_.name(), std::stoul(window_)); }
    // Destroys the window from another client.
    void destroy() { x_.run("xdotool windowclose " + window_); }

    // One part of the window's picture once it has stopped changing.
    Image shot(Part p) {
        Image last = part(dump(), p);
        for (int i = 0; i < 30; ++i) {
            pause_ms(150);
            Image next = part(dump(), p);
            if (next.differing_pixels(last) == 0) return next;
            last = next;
        }
        return last;
    }

    // The part once it differs from before and has stopped changing.
    Image changed_from(const Image& before, Part p = Part::PICTURE) {
        for (int i = 0; i < 50 && part(dump(), p).differing_pixels(before) == 0; ++i) pause_ms(100);
        return shot(p);
    }

private:
    static std::string pos(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

    Image part(const Image& whole, Part p) const {
        int split = whole.height - STATUS_BAR_HEIGHT;
        return p == Part::PICTURE ? whole.rows(0, split) : whole.rows(split, whole.height);
    }

    bool ended(int ms) {
        if (ended_) return true;
        if (pid_ <= 0) return false;
        for (int waited = 0;; waited += 50) {
            int raw;
            if (waitpid(pid_, &raw, WNOHANG) == pid_) {
                ended_ = true;
                status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
                return true;
            }
            if (waited >= ms) return false;
            pause_ms(50);
        }
    }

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
    bool ended_ = false;
    int status_ = -1;
    std::string window_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

// The plate example copied into a scratch folder of its own.
struct PlateFiles {
    ScratchDir dir;
    PlateFiles() {
        copy_example(dir, "plate.dat");
        copy_example(dir, "plate.par");
    }
};

// The window program meshing and showing the plate example.
class PlateWindow : public PlateFiles, public KiromWindow {
public:
    explicit PlateWindow(const VirtualDisplay& x) : KiromWindow(x, dir, "plate.par") {}
    bool ready() { return KiromWindow::ready("plate.inp"); }
    std::string log() const { return read_file(dir.path("kirom.log")); }
};

// Switches the mesh off and the boundary on, which is there whatever the
// mesher made, and returns the picture.
Image show_only_the_boundary(KiromWindow& w) {
    w.menu(MESH);
    w.menu(CONTOUR);
    return w.shot(Part::PICTURE);
}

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
        ASSERT_TRUE(display_->ok()) << "Xvfb did not start or did not answer";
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
    PlateWindow w(*display_);
    ASSERT_TRUE(w.ready()) << w.log();
    EXPECT_EQ(w.title(), "K I R O M - plate.par");
    // Wider than high: 720 pixels wide, the picture as high as the boundary's
    // box asks, the status bar below it.
    std::vector<double> box = mesh_box(w.dir.path("plate.inp"));
    int expected_height = static_cast<int>(720 * (box[3] - box[2]) / (box[1] - box[0]));
    EXPECT_EQ(w.width(), 720);
    EXPECT_NEAR(w.picture_height(), expected_height, 1);
    EXPECT_GT(mesh_elements(w.dir.path("plate.inp")), 0);
    EXPECT_GT(w.shot(Part::PICTURE).dark_pixels(), 500);  // the mesh is drawn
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
    PlateWindow w(*display_);
    ASSERT_TRUE(w.ready()) << w.log();
    bool meshed = mesh_elements(w.dir.path("plate.inp")) > 0;

    Image shown = w.shot(Part::PICTURE);
    ASSERT_EQ(shown.width, w.width());
    if (meshed) {
        EXPECT_GT(shown.dark_pixels(), 500);
    }
    w.menu(MESH);
    Image hidden = meshed ? w.changed_from(shown) : w.shot(Part::PICTURE);
    EXPECT_EQ(hidden.dark_pixels(), 0);  // Contour and Submesh start hidden too

    for (int i = 0; i < 3; ++i) w.menu(OUTPUT_PS);
    wait_for_hardcopy(w.dir.path("plate_3.ps"));
    for (const char* name : {"plate_1.ps", "plate_2.ps", "plate_3.ps"}) {
        ASSERT_TRUE(file_exists(w.dir.path(name))) << name;
        std::string text = read_file(w.dir.path(name));
        Image p = page(w.dir, name);
        if (meshed) {
            EXPECT_NE(text.find(" l\n"), std::string::npos) << name;
            EXPECT_GT(p.dark_pixels(), 1000) << name;
        }
    }
    EXPECT_FALSE(file_exists(w.dir.path("output_1.ps")));
}

// Pixels within 40 of the colour in every component.
long pixels_like(const Image& image, int red, int green, int blue) {
    long n = 0;
    for (size_t i = 0; i + 2 < image.rgb.size(); i += 3)
        n += std::abs(image.rgb[i] - red) < 40 && std::abs(image.rgb[i + 1] - green) < 40 &&
             std::abs(image.rgb[i + 2] - blue) < 40;
    return n;
}

// The plate's codes 1, 2 and 3 in red, blue and green, with a key in the
// window; the hardcopy with Codes on is the batch program's, byte for byte.
TEST_F(WindowProgramTest, CodesShowsEachCodeInItsColourOnScreenOnly) {
    PlateWindow w(*display_);
    ASSERT_TRUE(w.ready()) << w.log();
    Image before = w.shot(Part::PICTURE);
    EXPECT_EQ(pixels_like(before, 214, 39, 40), 0);
    w.menu(CODES);
    Image coded = w.changed_from(before);
    for (const auto& [red, green, blue] : {std::tuple{214, 39, 40}, {31, 119, 180}, {44, 160, 44}})
        EXPECT_GT(pixels_like(coded, red, green, blue), 30) << red << " " << green << " " << blue;
    w.menu(MESH);
    Image alone = w.changed_from(coded);
    EXPECT_GT(alone.dark_pixels(), 50);  // the key's labels
    w.menu(OUTPUT_PS);
    wait_for_hardcopy(w.dir.path("plate_1.ps"));

    PlateFiles batch;
    BatchRun run = run_batch(batch.dir.dir(), {"--postscript", "plate.par"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(batch.dir.path("plate_1.ps")), read_file(w.dir.path("plate_1.ps")));
}

TEST_F(WindowProgramTest, HomeRestoresTheViewAfterAZoom) {
    PlateWindow w(*display_);
    ASSERT_TRUE(w.ready()) << w.log();
    Image whole = show_only_the_boundary(w);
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

// The plate with elements of size `size`: about 10^5 elements at 0.01.
void write_fine_plate(const ScratchDir& dir, const std::string& size) {
    std::string text = read_file(std::string(KIROM_SOURCE_DIR) + "/examples/plate.dat");
    for (std::size_t at; (at = text.find("0.25")) != std::string::npos;) text.replace(at, 4, size);
    dir.write("fine.dat", text);
    dir.write("fine.par", "Contour fine.dat\nOutput fine.inp\n");
}

// Geometry far from the unit's size is first meshed as it is in a child
// process. The unit square at 10^-3 stops there with error 7 (the window
// program waits for a key before it), so it is meshed scaled; the plate at
// 10^-3 meshes soundly as it is. Neither child touches the display: the
// window shows the mesh, the log has no window-system error and q ends
// the program with status 0.
TEST_F(WindowProgramTest, ProbedGeometryMeshesAndTheWindowWorks) {
    struct Case {
        const char* contour;
        long elements;
    };
    const Case cases[] = {
        {"1\n0\n4\n0 0 3.125e-05 0\n0.001 0 3.125e-05 0\nlin\n0.001 0.001 3.125e-05 0\nlin\n"
         "0 0.001 3.125e-05 0\nlin\nlin\n",
         1024},
        {"1\n0\n4\n0 0 0.00025 1\n0.004 0 0.00025 2\nlin\n0.004 0.002 0.00025 2\nlin\n"
         "0 0.002 0.00025 3\narc\n0.0025\nlin\n",
         186},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        dir.write("c.dat", c.contour);
        dir.write("run.par", "Contour c.dat\nOutput run.inp\n");
        KiromWindow w(*display_, dir, "run.par");
        ASSERT_TRUE(w.ready("run.inp")) << read_file(dir.path("kirom.log"));
        EXPECT_EQ(mesh_elements(dir.path("run.inp")), c.elements);
        EXPECT_GT(w.shot(Part::PICTURE).dark_pixels(), 500);
        w.key("q");
        EXPECT_EQ(w.exit_status(10000), 0) << read_file(dir.path("kirom.log"));
        EXPECT_EQ(read_file(dir.path("kirom.log")).find("X Error"), std::string::npos);
        EXPECT_NE(read_file(dir.path("kirom.log")).find(".. Mesh valid"), std::string::npos);
    }
}

TEST_F(WindowProgramTest, QAndEscapeEndTheProgramWithStatusZero) {
    for (const char* key : {"q", "Escape"}) {
        PlateWindow w(*display_);
        ASSERT_TRUE(w.ready()) << w.log();
        w.key("a");
        w.key("Q");
        pause_ms(300);
        EXPECT_TRUE(w.running()) << key;
        w.key(key);
        EXPECT_EQ(w.exit_status(10000), 0) << key << "\n" << w.log();
    }
}

TEST_F(WindowProgramTest, ClosingOrLosingTheWindowEndsTheProgramWithStatusZero) {
    for (bool by_window_manager : {true, false}) {
        PlateWindow w(*display_);
        ASSERT_TRUE(w.ready()) << w.log();
        if (by_window_manager) {
            ASSERT_TRUE(w.close());
        } else {
            w.destroy();
        }
        EXPECT_EQ(w.exit_status(10000), 0) << by_window_manager << "\n" << w.log();
    }
}

TEST_F(WindowProgramTest, ClosingWhileAHardcopyIsWrittenEndsOnceItIsComplete) {
    ScratchDir dir;
    write_fine_plate(dir, "0.01");
    KiromWindow w(*display_, dir, "fine.par");
    ASSERT_TRUE(w.ready("fine.inp")) << read_file(dir.path("kirom.log"));
    // The close request follows the release at once: the program handles it
    // after the hardcopy that the release started.
    w.release_menu_over(OUTPUT_PS);
    ASSERT_TRUE(w.close());
    EXPECT_EQ(w.exit_status(30000), 0) << read_file(dir.path("kirom.log"));

    ScratchDir batch;
    write_fine_plate(batch, "0.01");
    BatchRun run = run_batch(batch.dir(), {"--postscript", "fine.par"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string written = read_file(dir.path("output_1.ps"));
    EXPECT_GT(written.size(), 1000000u);
    EXPECT_TRUE(written == read_file(batch.path("output_1.ps")));
}

TEST_F(WindowProgramTest, WheelZoomsAboutThePointerAndHomeRestores) {
    PlateWindow w(*display_);
    ASSERT_TRUE(w.ready()) << w.log();
    Image whole = show_only_the_boundary(w);
    ASSERT_GT(whole.dark_pixels(), 200);
    // The geometry's lower left corner: 1 % of the picture from its edges.
    int cx = w.width() / 100, cy = w.picture_height() * 99 / 100;
    ASSERT_TRUE(whole.dark_near(cx, cy, 2));

    w.wheel(cx, cy, WHEEL_UP, 3);
    Image zoomed = w.changed_from(whole);
    long moved = zoomed.differing_pixels(whole);
    EXPECT_GT(moved, 200);
    EXPECT_LT(zoomed.dark_pixels(), whole.dark_pixels());  // less of the boundary in view
    EXPECT_TRUE(zoomed.dark_near(cx, cy, 2));  // the corner stays under the pointer

    w.wheel(cx, cy, WHEEL_DOWN, 3);
    Image back = w.changed_from(zoomed);
    EXPECT_LT(back.differing_pixels(whole), moved / 4);

    w.wheel(w.width() / 2, w.picture_height() / 3, WHEEL_DOWN, 2);
    Image out = w.changed_from(back);
    EXPECT_GT(out.differing_pixels(whole), 200);
    w.key("Home");
    Image home = w.changed_from(out);
    EXPECT_LT(home.differing_pixels(whole), moved / 4);
}

TEST_F(WindowProgramTest, StatusBarFollowsThePointerAndNamesAHardcopyForAFewSeconds) {
    PlateWindow w(*display_);
    ASSERT_TRUE(w.ready()) << w.log();
    w.point_at(200, 100);
    Image here = w.shot(Part::BAR);
    EXPECT_GT(here.dark_pixels(), 100);  // its text
    w.point_at(40, 40);  // where the menu below opens
    Image there = w.changed_from(here, Part::BAR);
    EXPECT_GT(there.differing_pixels(here), 0);
    Image picture = w.shot(Part::PICTURE);

    w.menu(OUTPUT_PS);
    Image notice = w.changed_from(there, Part::BAR);
    EXPECT_GT(notice.differing_pixels(there), 0);
    EXPECT_EQ(w.shot(Part::PICTURE).differing_pixels(picture), 0);
    pause_ms(1000);
    w.point_at(40, 40);  // the notice stays before the pointer's coordinates
    EXPECT_EQ(w.shot(Part::BAR).differing_pixels(notice), 0);
    EXPECT_TRUE(file_exists(w.dir.path("plate_1.ps")));

    pause_ms(NOTICE_MILLISECONDS);
    w.point_at(40, 41);
    w.point_at(40, 40);
    EXPECT_EQ(w.shot(Part::BAR).differing_pixels(there), 0);
}

}  // namespace
