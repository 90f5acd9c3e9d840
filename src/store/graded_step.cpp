// The step between nodes where the size grows linearly.
#include "store/graded_step.h"

#include <cmath>

double graded_step(double L, double rho, double c, double sa, double sb) {
    return (std::exp((sb - sa) * rho / L) - 1) * (L / (sb - sa)) * c;
}
