// The hook lists run at fixed points of the pipeline.
#pragma once

struct Domain;

// Five hook lists of up to 32 entries, each run from the last registered
// entry to the first. Only the preprocess list can be added to.
inline constexpr int HOOK_LIST_SIZE = 32;

// Appends f to the preprocess hooks; 0, or 1 without change when full.
int register_preprocess_hook(void (*f)());
// The number of preprocess hooks registered.
int preprocess_hook_count();

void run_start_hooks();
void run_preprocess_hooks();
void run_end_hooks();
void run_domain_pre_hooks(Domain& d);
void run_domain_post_hooks(Domain& d);

void reset_hooks();

// Whether the domain pre and post hook lists are both empty.
bool domain_hooks_empty();
