#pragma once

// The web view's zoom factor: 1.0 at start, not kept between runs.

#include <functional>
#include <mutex>

namespace scoreharbour {

inline constexpr double min_zoom = 0.5;
inline constexpr double max_zoom = 2.0;
inline constexpr double zoom_increment = 0.1;

// One step from `factor`: up by a tenth for a direction above 0 (at most 2.0),
// down for one below 0 (at least 0.5), back to 1.0 for 0; rounded to one
// decimal. Only the sign of the direction counts.
double next_zoom_factor(double factor, int direction);

class Zoom {
public:
    double factor() const {
        std::lock_guard lock(mutex_);
        return factor_;
    }
    void set(double factor) {
        std::lock_guard lock(mutex_);
        factor_ = factor;
    }

    // Takes one step and hands the new factor to `apply` while still holding
    // the lock, so steps from different sources never interleave.
    void step(int direction, const std::function<void(double)>& apply) {
        std::lock_guard lock(mutex_);
        factor_ = next_zoom_factor(factor_, direction);
        apply(factor_);
    }

private:
    mutable std::mutex mutex_;
    double factor_ = 1.0;
};

}  // namespace scoreharbour
