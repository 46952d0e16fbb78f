#pragma once

// The one limit of a test's wait for work on another thread or for a timer:
// a wait ends as soon as what it waits for is there, so only a fault waits
// this long, and a loaded machine (or a sanitizer build) has all of it.

#include <chrono>

namespace scoreharbour::testing {

inline constexpr auto kWaitLimit = std::chrono::seconds(60);

}  // namespace scoreharbour::testing
