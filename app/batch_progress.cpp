#include "batch_progress.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "kirom/kirom.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto FIRST_DRAW = std::chrono::milliseconds(500);
constexpr auto TICK = std::chrono::milliseconds(100);
constexpr auto PLAIN_INTERVAL = std::chrono::seconds(1);

std::string progress_text(const kirom::Progress& p) {
    char text[160];
    std::snprintf(text, sizeof text, "%s: %" PRIu32 "/%" PRIu32 " domains, %" PRIu64 " elements", p.stage,
                  p.domains_done, p.domains, p.elements);
    return text;
}

}  // namespace

BatchProgress::BatchProgress(bool in_place)
    : in_place_(in_place), start_(Clock::now()), drawer_([this] { draw_until_stopped(); }) {}

BatchProgress::~BatchProgress() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stop_ = true;
    }
    wake_.notify_one();
    drawer_.join();
    erase();
}

double BatchProgress::elapsed() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

void BatchProgress::erase() {
    if (!shown_) return;
    std::fputs("\r\033[K", stderr);
    shown_ = false;
}

bool BatchProgress::write(const char* text, std::size_t size) {
    std::lock_guard<std::mutex> hold(lock_);
    erase();
    return std::fwrite(text, 1, size, stderr) == size;
}

void BatchProgress::draw_until_stopped() {
    std::unique_lock<std::mutex> hold(lock_);
    std::string last;
    Clock::time_point last_plain = start_ - PLAIN_INTERVAL;
    while (!wake_.wait_for(hold, TICK, [this] { return stop_; })) {
        const Clock::time_point now = Clock::now();
        kirom::Progress p = kirom::progress();
        if (now - start_ < FIRST_DRAW || !p.stage) continue;
        std::string line = progress_text(p);
        if (in_place_) {
            std::fprintf(stderr, "\r\033[K%s", line.c_str());
            shown_ = true;
        } else if (line != last && now - last_plain >= PLAIN_INTERVAL) {
            std::fprintf(stderr, "%s\n", line.c_str());
            last_plain = now;
        } else {
            continue;
        }
        std::fflush(stderr);
        last = line;
    }
}
