#pragma once

// The system clock as the host's files record it: counts since the Unix
// epoch, 0 when the clock reads earlier.

#include <chrono>
#include <cstdint>

namespace scoreharbour {

inline std::uint64_t seconds_since_epoch() {
    auto count = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    return count < 0 ? 0 : static_cast<std::uint64_t>(count);
}

inline std::uint64_t milliseconds_since_epoch() {
    auto count =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    return count < 0 ? 0 : static_cast<std::uint64_t>(count);
}

}  // namespace scoreharbour
