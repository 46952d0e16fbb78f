#pragma once

// The window operations the page's bridge calls ("window:show", ...): one
// table over the window interface, each call checked against the page's grant
// before it reaches the window.

#include <string_view>
#include <vector>

#include "config/app_config.h"
#include "lib/command.h"
#include "platform/host.h"

namespace scoreharbour::platform {

// The event the page listens for to decide itself whether the window closes.
inline constexpr std::string_view close_request_event = "window-close-requested";

// `body` is the operation's JSON object (or empty); `headers` the request's,
// lower-case, whose "origin" says where the page was loaded from.
CommandOutcome run_window_operation(MainWindow& window, const AppConfig& config, std::string_view operation,
                                    const Headers& headers, const Bytes& body);

// The operations the table knows, in its order.
std::vector<std::string_view> window_operation_names();

}  // namespace scoreharbour::platform
