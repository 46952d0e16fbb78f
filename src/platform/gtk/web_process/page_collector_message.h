#pragma once

// The one message the window sends to the web process's page collector. Its
// parameter, a boolean, asks it to empty the page's caches as well. The
// reply's parameter, an array of strings, names the engine parts the
// collector went without.

namespace scoreharbour {

inline constexpr char kCollectGarbageMessage[] = "scoreharbour.collect-garbage";

}  // namespace scoreharbour
