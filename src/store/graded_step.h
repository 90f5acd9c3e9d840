// The step between nodes where the size grows linearly.
#pragma once

// Distance from a point of size c to the point where the integral of 1/size
// has grown by rho, with the size growing linearly from sa at distance 0 to
// sb at distance L. Only meaningful when sa and sb differ.
double graded_step(double L, double rho, double c, double sa, double sb);
