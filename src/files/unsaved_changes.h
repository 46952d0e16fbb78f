#pragma once

// The three-button question before the page drops unsaved changes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "lib/command_table.h"

namespace scoreharbour {

// "Do you want to save the changes to \"{}\" before {}?"
std::string unsaved_changes_question(std::string_view name, std::string_view action);

// "save", "discard" or "cancel" for the chosen button (Save, Don't Save,
// Cancel); a box closed any other way is "cancel".
std::string unsaved_changes_answer(std::optional<std::size_t> button);

// ask_unsaved_changes: "save", "discard" or "cancel".
void add_unsaved_changes_commands(CommandTable& table);

}  // namespace scoreharbour
