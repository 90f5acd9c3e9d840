// Running a body on a thread with a large stack.
#include "run/large_stack.h"

#include <pthread.h>

#include <exception>

#include "base/thread_start.h"

// Address space only: pages are committed as the stack grows.
static constexpr size_t STACK_BYTES = size_t(4) << 30;

namespace {
struct Call {
    void (*body)(void*);
    void* data;
    // Carries an exception from the thread to the caller; one that left the thread's start
    // function would end the process.
    std::exception_ptr failure;
};

struct MainCall {
    int (*body)(int, char**);
    int argc;
    char** argv;
    int result;
};
}  // namespace

static void* run_call(void* arg) {
    auto* call = static_cast<Call*>(arg);
    try {
        call->body(call->data);
    } catch (...) {
        call->failure = std::current_exception();
    }
    return nullptr;
}

void run_with_large_stack(void (*body)(void*), void* data) {
    Call call{body, data, nullptr};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_t thread;
    if (thread_start_refused() || pthread_attr_setstacksize(&attr, STACK_BYTES) != 0 ||
        pthread_create(&thread, &attr, run_call, &call) != 0) {
        pthread_attr_destroy(&attr);
        body(data);  // fall back to the ordinary stack
        return;
    }
    pthread_attr_destroy(&attr);
    pthread_join(thread, nullptr);
    if (call.failure) std::rethrow_exception(call.failure);
}

int run_with_large_stack(int (*body)(int, char**), int argc, char** argv) {
    MainCall call{body, argc, argv, 0};
    run_with_large_stack(
        [](void* data) {
            auto* c = static_cast<MainCall*>(data);
            c->result = c->body(c->argc, c->argv);
        },
        &call);
    // Reached only when body returned; an exception has already left through the call above.
    return call.result;
}
