// The start of the program's own threads, and a hook that refuses it.
#pragma once
#include <system_error>
#include <thread>
#include <utility>

// Whether refuse_thread_starts_after refuses the thread start about to be
// made; each call counts as one start.
bool thread_start_refused();

// Starts body on a new thread as std::thread does, throwing
// std::system_error (EAGAIN) when the system, or the hook, refuses.
template <typename F>
std::thread start_thread(F&& body) {
    if (thread_start_refused())
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "thread start refused");
    return std::thread(std::forward<F>(body));
}

// For tests: after the next `allowed` starts, every thread start fails as on
// a loaded system, until the next call; a negative `allowed` refuses none.
void refuse_thread_starts_after(int allowed);
