#pragma once

#include "lib/command_table.h"

namespace scoreharbour {

// zoom_step and set_recent_files.
void add_window_commands(CommandTable& table);

}  // namespace scoreharbour
