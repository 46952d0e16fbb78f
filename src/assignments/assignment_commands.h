#pragma once

#include "lib/command_table.h"

namespace scoreharbour {

// create_assignment, rename_assignment, update_assignment, update_assignments,
// save_to_assignment and save_assignment_details.
void add_assignment_commands(CommandTable& table);

}  // namespace scoreharbour
