#pragma once

// The one message the window sends to the web process's page collector.

namespace scoreharbour {

inline constexpr char kCollectGarbageMessage[] = "scoreharbour.collect-garbage";

}  // namespace scoreharbour
