// The start of the program's own threads, and a hook that refuses it.
#pragma once
#include <system_error>
#include <thread>
#include <utility>

// Whether the next thread start is refused by refuse_thread_starts; each
// call uses up one refusal.
bool thread_start_refused();

// Starts body on a new thread as std::thread does, throwing
// std::system_error (EAGAIN) when the system, or the hook, refuses.
template <typename F>
std::thread start_thread(F&& body) {
    if (thread_start_refused())
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "thread start refused");
    return std::thread(std::forward<F>(body));
}

// For tests: the next `count` thread starts fail as a loaded system makes
// them fail (count < 0: every start until the next call; 0: none).
void refuse_thread_starts(int count);
