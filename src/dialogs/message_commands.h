#pragma once

// The page's message boxes and confirmations.

#include "lib/arguments.h"
#include "lib/host_context.h"

namespace scoreharbour {

// Waits until the user has dismissed the box; answers null.
CommandOutcome show_message_command(HostContext& context, const Arguments& args);

// Answers true for the OK button (standard or relabelled), false otherwise.
CommandOutcome confirm_dialog_command(HostContext& context, const Arguments& args);

// The confirmation the page asked for: a given cancel label counts only
// beside a given OK label.
platform::ConfirmRequest confirm_request(std::string message, std::string_view kind,
                                         std::optional<std::string> ok_label,
                                         std::optional<std::string> cancel_label);

}  // namespace scoreharbour
