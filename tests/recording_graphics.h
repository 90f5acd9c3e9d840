/*
 * Turns the drawing calls it overrides into lines of text, kept in call order, so that a test can
 * compare a whole drawing with a list of strings. Calls that take floats pass through add, which
 * joins the name and the formatted values. Asking for the screen size leaves no entry; it returns
 * a member that a test may set beforehand.
 */
#pragma once
#include <string>
#include <vector>

#include "draw/graphics.h"

// A backend that records the drawing calls as text, one entry per call.
class RecordingGraphics : public Graphics {
public:
    std::vector<std::string> calls;

    void set_colour(float r, float g, float b) override { add("colour", r, g, b); }
    void begin(Primitive p) override { calls.push_back(p == Primitive::Lines ? "lines" : "loop"); }
    void vertex(float x, float y) override { add("vertex", x, y); }
    void end() override { calls.push_back("end"); }
    void flush() override { calls.push_back("flush"); }
    void finish() override { calls.push_back("finish"); }
    void post_redisplay() override { calls.push_back("redisplay"); }
    ScreenSize screen_size() override { return screen; }
    void create_window(int x, int y, int w, int h, const char* title) override {
        calls.push_back("window " + std::to_string(x) + " " + std::to_string(y) + " " +
                        std::to_string(w) + " " + std::to_string(h) + " " + title);
    }

    ScreenSize screen{1280, 1024, 338, 270};

    // Number of recorded calls equal to text.
    int count(const std::string& text) const {
        int n = 0;
        for (const std::string& c : calls) n += c == text;
        return n;
    }

private:
    template <typename... T>
    void add(const char* name, T... values) {
        // The fold appends from left to right: add("vertex", 0.5f, 2.0f) stores "vertex 0.5 2".
        std::string s = name;
        ((s += ' ', s += format(values)), ...);
        calls.push_back(s);
    }
    static std::string format(float v) {
        char buf[32];
        // %g keeps six significant digits and drops trailing zeros, so 1.0f is recorded as "1".
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }
};
