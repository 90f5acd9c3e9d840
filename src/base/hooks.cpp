// The five hook lists.
#include "base/hooks.h"

// Keeps one fixed array and a count per hook point; registration fills the preprocess array
// upwards and a run walks it downwards. With hooks A, B and C registered in that order, C runs
// first and A last.
template <typename F>
struct HookList {
    F entries[HOOK_LIST_SIZE];
    int count = 0;

    template <typename... Args>
    void run(Args&... args) const {
        for (int i = count - 1; i >= 0; --i) entries[i](args...);
    }
};

static HookList<void (*)()> start_hooks, preprocess_hooks, end_hooks;
static HookList<void (*)(Domain&)> domain_pre_hooks, domain_post_hooks;

int register_preprocess_hook(void (*f)()) {
    if (preprocess_hooks.count == HOOK_LIST_SIZE) return 1;
    preprocess_hooks.entries[preprocess_hooks.count++] = f;
    return 0;
}

int preprocess_hook_count() { return preprocess_hooks.count; }

void run_start_hooks() { start_hooks.run(); }
void run_preprocess_hooks() { preprocess_hooks.run(); }
void run_end_hooks() { end_hooks.run(); }
void run_domain_pre_hooks(Domain& d) { domain_pre_hooks.run(d); }
void run_domain_post_hooks(Domain& d) { domain_post_hooks.run(d); }

void reset_hooks() {
    // Clearing the counts is enough: entries at or beyond count are not run, and later
    // registrations overwrite them.
    start_hooks.count = preprocess_hooks.count = end_hooks.count = 0;
    domain_pre_hooks.count = domain_post_hooks.count = 0;
}

bool domain_hooks_empty() { return domain_pre_hooks.count == 0 && domain_post_hooks.count == 0; }
