#pragma once

#include "lib/command_table.h"

namespace scoreharbour {

// Project folders and the files in them.
void add_project_commands(CommandTable& table);

}  // namespace scoreharbour
