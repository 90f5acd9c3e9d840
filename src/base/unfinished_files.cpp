// The temporary files of outputs still being written.
#include "base/unfinished_files.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/error.h"

namespace {

// A fixed table that a signal handler can walk: each slot holds a name or
// null. A name taken out of its slot is kept until the next stop, so that a
// handler that read the slot just before never reads freed memory.
std::atomic<char*> slots[UNFINISHED_FILES];
static_assert(std::atomic<char*>::is_always_lock_free);
std::vector<char*> retired;

constexpr int REMOVING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};

// Only async-signal-safe calls: unlink, sigaction, raise.
extern "C" void remove_and_raise(int signal_number) {
    for (std::atomic<char*>& slot : slots)
        if (char* name = slot.load(std::memory_order_acquire)) unlink(name);
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
    // Blocked until the handler returns, then delivered with the default.
    raise(signal_number);
}

}  // namespace

void note_unfinished_file(const std::string& temp_name) {
    char* name = strdup(temp_name.c_str());
    if (!name) report_error(Message::AllocationFailed);
    for (std::atomic<char*>& slot : slots) {
        char* empty = nullptr;
        if (slot.compare_exchange_strong(empty, name, std::memory_order_acq_rel)) return;
    }
    std::remove(name);
    std::free(name);
    report_internal_error("more than " + std::to_string(UNFINISHED_FILES) + " unfinished output files");
}

void forget_unfinished_file(const std::string& temp_name) {
    for (std::atomic<char*>& slot : slots) {
        char* name = slot.load(std::memory_order_acquire);
        if (name && temp_name == name && slot.compare_exchange_strong(name, nullptr, std::memory_order_acq_rel)) {
            retired.push_back(name);
            return;
        }
    }
}

void remove_unfinished_files() {
    for (std::atomic<char*>& slot : slots) {
        if (char* name = slot.exchange(nullptr, std::memory_order_acq_rel)) {
            std::remove(name);
            retired.push_back(name);
        }
    }
    for (char* name : retired) std::free(name);
    retired.clear();
}

void remove_unfinished_files_on_signals() {
    for (int signal_number : REMOVING_SIGNALS) {
        struct sigaction current {};
        if (sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction action {};
        action.sa_handler = remove_and_raise;
        sigfillset(&action.sa_mask);
        sigaction(signal_number, &action, nullptr);
    }
}
