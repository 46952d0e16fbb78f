#pragma once

// The page's message boxes and confirmations.

#include "lib/command_table.h"

namespace scoreharbour {

// show_message (answers null once the box is dismissed) and confirm_dialog
// (true for the OK button, standard or relabelled).
void add_message_commands(CommandTable& table);

// The confirmation the page asked for: a given cancel label counts only
// beside a given OK label.
platform::ConfirmRequest confirm_request(std::string message, std::string_view kind,
                                         std::optional<std::string> ok_label,
                                         std::optional<std::string> cancel_label);

}  // namespace scoreharbour
