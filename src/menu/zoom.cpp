#include "menu/zoom.h"

#include <algorithm>
#include <cmath>

namespace scoreharbour {

double next_zoom_factor(double factor, int direction) {
    double next = 1.0;
    if (direction > 0) next = std::min(factor + zoom_increment, max_zoom);
    if (direction < 0) next = std::max(factor - zoom_increment, min_zoom);
    // std::round rounds halves away from zero.
    return std::round(next * 10.0) / 10.0;
}

}  // namespace scoreharbour
