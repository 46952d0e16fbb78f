#pragma once

#include "lib/command_table.h"

namespace scoreharbour {

// Binds the handlers of project folders, assignments, imports, tidying, starter material and feedback files.
void bind_project_commands(CommandTable& table);

}  // namespace scoreharbour
