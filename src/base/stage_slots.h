// The replaceable stages of the pipeline.
#pragma once

struct LoopTask;
struct ContourSide;
struct Domain;

// The replaceable stages of the pipeline. Every slot always holds a
// function; a stage that is to do nothing holds do_nothing.
struct StageSlots {
    void (*read_input)();
    void (*stitch_sides)();
    void (*cosmetics)();
    void (*renumber)();
    void (*smooth)();
    void (*check_mesh)();
    void (*dump_contours)();
    void (*write_mesh)();
    void (*mesh_loop)(LoopTask& task);
    void (*mesh_loop_reflex)(LoopTask& task);
    bool (*sides_equal)(const ContourSide& s, const ContourSide& t);
    // Two spare stages for each domain, run one after the other between its
    // meshing and its post hooks; both hold do_nothing_for_domain.
    void (*spare_after_mesh)(Domain& d);
    void (*spare_before_post_hooks)(Domain& d);
};

extern StageSlots stage_slots;

void do_nothing();
void do_nothing_for_domain(Domain& d);
