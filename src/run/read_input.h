// The default read_input stage and the end of reading.
#pragma once

// The default read_input stage: reads every line of the parameter file
// (parameter_file.h), then finish_reading_input.
void read_parameter_file();
// The end of reading, once every contour is read: the settings' stage
// choices into the stages (stage_settings.h), the unit scale of geometry far
// from the unit's size (unit_scale.h) where it would not mesh soundly as it
// is (unscaled_probe.h), then the submesh the settings name with its
// operations and meshers, and last the record of what the run is
// (base/run_shape.h).
void finish_reading_input();
