// kirom-batch's progress line on standard error: the stage, the domains
// done and the elements made so far, from half a second into the run on.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

class BatchProgress {
public:
    // in_place: redrawn over itself at most ten times a second (a
    // terminal); otherwise a plain line at most once a second, when it changed.
    explicit BatchProgress(bool in_place);
    ~BatchProgress();  // stops drawing and takes the line away
    BatchProgress(const BatchProgress&) = delete;
    BatchProgress& operator=(const BatchProgress&) = delete;

    // Console text of the run, written so that it never runs into the line.
    bool write(const char* text, std::size_t size);
    // Seconds since the start.
    double elapsed() const;

private:
    void draw_until_stopped();
    void erase();

    const bool in_place_;
    const std::chrono::steady_clock::time_point start_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool shown_ = false;  // a line stands unfinished on the terminal
    std::thread drawer_;
};
