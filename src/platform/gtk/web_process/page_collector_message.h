#pragma once

// The one message the window sends to the web process's page collector. Its
// parameter, a boolean, asks it to empty the page's caches as well.

namespace scoreharbour {

inline constexpr char kCollectGarbageMessage[] = "scoreharbour.collect-garbage";

}  // namespace scoreharbour
