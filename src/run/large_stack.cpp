#include "run/large_stack.h"

#include <pthread.h>

// Address space only: pages are committed as the stack grows.
static constexpr size_t STACK_BYTES = size_t(4) << 30;

namespace {
struct Call {
    int (*body)(int, char**);
    int argc;
    char** argv;
    int result;
};
}  // namespace

static void* run_call(void* arg) {
    auto* call = static_cast<Call*>(arg);
    call->result = call->body(call->argc, call->argv);
    return nullptr;
}

int run_with_large_stack(int (*body)(int, char**), int argc, char** argv) {
    Call call{body, argc, argv, 0};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_t thread;
    if (pthread_attr_setstacksize(&attr, STACK_BYTES) != 0 ||
        pthread_create(&thread, &attr, run_call, &call) != 0) {
        pthread_attr_destroy(&attr);
        return body(argc, argv);  // fall back to the ordinary stack
    }
    pthread_attr_destroy(&attr);
    pthread_join(thread, nullptr);
    return call.result;
}
