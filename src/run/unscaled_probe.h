// The probe that meshes unscaled geometry in a child process.
#pragma once

// Whether the run, carried on without scaling from the point where the
// input's geometry has been read (finish_reading still to do: the submesh),
// makes a sound mesh: no error message, at least one element, and every
// element valid. Only geometry far from the unit's size asks this, so that
// an input that meshes soundly as it is keeps its mesh and its bytes.
//
// The answer comes from a child process that runs finish_reading, the side
// discretization, the hooks and the meshing up to the check with standard
// input, output and error on /dev/null, the do-nothing graphics backend, no
// key waits, the run's thread count and no output stage, and reports
// through its exit status; every stop of the child (an error message
// included) ends it at once with _exit, so nothing of the parent's
// (window-system connection, exit handlers, files) is touched. A child that
// crashes or is killed counts as not sound. When no child can be started
// the answer is true: the run goes on as it always did.
bool unscaled_run_sound(void (*finish_reading)());
