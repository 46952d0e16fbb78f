#pragma once

#include "lib/command_table.h"

namespace scoreharbour {

// The storage folder, settings and the workspace.
void add_storage_commands(CommandTable& table);

}  // namespace scoreharbour
