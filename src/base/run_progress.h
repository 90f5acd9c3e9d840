// How far the run in hand has come, for a progress display on another
// thread: the pipeline sets it, anyone may read it at any time.
#pragma once
#include <cstdint>

struct ProgressFigures {
    const char* stage;  // nullptr between runs
    uint32_t domains_done;
    uint32_t domains;
    uint64_t elements;  // made so far: counted as each domain is done, then after each stage
};

void progress_stage(const char* stage);
void progress_domains(uint32_t domains);
void progress_domain_done();  // one more domain, from any thread
void progress_domains_done(uint32_t done);
void progress_elements(uint64_t elements);
ProgressFigures read_progress();
void reset_progress();
