// Pen state of the plotting library: colour table, line width and cap.
#pragma once

// Loads the 16 hue-saturation-brightness entries of the colour table.
void load_plot_colours();

// Width 0, cap "SQRE" not yet chosen, colour table empty.
void reset_plot_pen();
