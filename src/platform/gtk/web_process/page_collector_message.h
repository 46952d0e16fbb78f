#pragma once

// The one message the window sends to the web process's page collector. Its
// parameter, a byte, says what goes with the collection: nothing more, the
// caches the engine empties under memory pressure, or all it gives back when
// memory is critical. The reply's parameter, an array of strings, names the
// engine parts the collector went without.

namespace scoreharbour {

inline constexpr char kCollectGarbageMessage[] = "scoreharbour.collect-garbage";

inline constexpr unsigned char kCollectOnly = 0;
inline constexpr unsigned char kCollectAndReleaseCaches = 1;
inline constexpr unsigned char kCollectAndReleaseEverything = 2;

}  // namespace scoreharbour
