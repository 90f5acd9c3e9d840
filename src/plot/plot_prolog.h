// The fixed PostScript prolog written at the head of every plot file.
#pragma once

// Writes the procedure definitions, the page-frame line ("landscape" or
// "portrait") and the initial pen lines to the current plot file.
void write_prolog(bool landscape);
