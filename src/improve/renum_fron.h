#pragma once

// Numbers elements in breadth-first layers from the first live element.
void renumber_frontal();
