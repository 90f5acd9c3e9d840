// The installed graphics backend, or one that does nothing.
#include "draw/graphics.h"

static Graphics headless;
static Graphics* current = &headless;

Graphics& graphics() { return *current; }

void set_graphics(Graphics* g) { current = g ? g : &headless; }

bool graphics_installed() { return current != &headless; }
