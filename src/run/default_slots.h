// The default stage of every slot.
#pragma once

// Fills every stage slot with its default.
void fill_default_slots();
