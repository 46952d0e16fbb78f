#pragma once

// The web view's zoom factor: 1.0 at start, not kept between runs.

#include <mutex>

namespace scoreharbour {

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

private:
    mutable std::mutex mutex_;
    double factor_ = 1.0;
};

}  // namespace scoreharbour
