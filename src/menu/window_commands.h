#pragma once

#include "lib/command_table.h"

namespace scoreharbour {

// zoom_step, set_recent_files and set_print_layout.
void add_window_commands(CommandTable& table);

}  // namespace scoreharbour
