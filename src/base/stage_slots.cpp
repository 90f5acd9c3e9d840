// The stage slots and the stages that do nothing.
#include "base/stage_slots.h"

StageSlots stage_slots;

void do_nothing() {}
void do_nothing_for_domain(Domain&) {}
